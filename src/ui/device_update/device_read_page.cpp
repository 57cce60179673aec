/*
 * Adds itself to the given stack as one page and runs at most one ConfigurationReader at a time.
 * start creates the reader, feeds its progress to the bar, routes either outcome through end
 * before emitting read or failed, shows this page and disables the blocked controls. end undoes
 * the page switch and the disabling. The QPointer reader_ is the only record of a running read, so
 * reading() is false from the moment end clears it.
 */
#include "ui/device_update/device_read_page.h"

#include <QLabel>
#include <QProgressBar>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace tessaril {

DeviceReadPage::DeviceReadPage(QStackedWidget& pages, QList<QWidget*> blocked)
    : QWidget(&pages), L_Reading(new QLabel(this)), PB_Reading(new QProgressBar(this)), pages_(pages),
      blocked_(std::move(blocked))
{
    setObjectName("P_Reading");
    L_Reading->setObjectName("L_Reading");
    L_Reading->setAlignment(Qt::AlignCenter);
    L_Reading->setWordWrap(true);
    PB_Reading->setObjectName("PB_Reading");
    PB_Reading->setRange(0, 100);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 0, 16, 0);
    column->setSpacing(8);
    column->addStretch();
    column->addWidget(L_Reading);
    column->addWidget(PB_Reading);
    column->addStretch();
    pages_.addWidget(this);
}

void DeviceReadPage::start(const QString& port, const QString& caption)
{
    // A second start during a read is ignored, including its port and caption.
    if (reading())
        return;
    reader_ = new ConfigurationReader(port, this);
    connect(reader_, &ConfigurationReader::progress, PB_Reading, &QProgressBar::setValue);
    connect(reader_, &ConfigurationReader::read, this, [this](const QByteArray& image) {
        end();
        emit read(image);
    });
    connect(reader_, &ConfigurationReader::failed, this,
            [this](ConfigurationReader::Failure, const ReadFailureReason& reason) {
                end();
                emit failed(reason);
            });
    L_Reading->setText(caption);
    PB_Reading->setValue(0);
    // The current page is remembered so that end returns to whichever page was showing, not to a
    // fixed one.
    page_before_ = pages_.currentWidget();
    pages_.setCurrentWidget(this);
    for (QWidget* control : blocked_)
        control->setEnabled(false);
    // The reader starts only after every connection is made, so none of its reports can arrive
    // unconnected.
    reader_->start();
}

void DeviceReadPage::stop()
{
    if (!reading())
        return;
    // Ending the reader stops its worker and closes the port; what it would still
    // report is dropped with it.
    delete reader_.data();
    // Deleting the reader nulls reader_, so end skips the reader part and only restores the page
    // and the controls.
    end();
}

void DeviceReadPage::end()
{
    if (reader_) {
        // The reader may be the sender of the signal that ended the read.
        reader_->disconnect(this);
        // deleteLater instead of delete, because end can run inside the reader's own signal and
        // the reader must outlive that call.
        reader_->deleteLater();
        reader_.clear();
    }
    pages_.setCurrentWidget(page_before_);
    for (QWidget* control : blocked_)
        control->setEnabled(true);
}

} // namespace tessaril
