/*
 * Shows the About dialog. Its widgets exist only once build has run on first show; before that,
 * Set_Lang sets just the window title, which is why the constructor can call it. build creates the
 * labels, has lay_out place them, wires the picture and the domain link to the home-page callback
 * and OK to accept, then calls Set_Lang again to fill every text. The configurations folder is
 * kept whole as a QString and shortened in the middle to the label's current width, which is done
 * again on each show.
 */
#include "ui/shell/tfabout.h"

#include "core/shell/maker_web.h"
#include "core/shell/product.h"
#include "io/common/qt_text.h"
#include "ui/common/label_look.h"
#include "ui/shell/clickable_label.h"
#include "ui/shell/shell_pictures.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace tessaril {

namespace {

// Extra height for the line that says where the configurations are kept.
constexpr int kConfigurationsLineHeight = 18;

} // namespace

TFAbout::TFAbout(const std::filesystem::path& projects, std::function<void()> open_home_page,
                 QWidget* parent)
    : BuiltOnFirstShow(parent), projects_(to_qstring(projects)),
      open_home_page_(std::move(open_home_page))
{
    setObjectName("FAbout");
    Set_Lang();
}

void TFAbout::build()
{
    // Every control is parented to the dialog, so the dialog deletes them with itself.
    Image2 = new ClickableLabel(this);
    Label1 = new QLabel(this);
    Label2 = new QLabel(this);
    Label6 = new QLabel(this);
    Label9 = new QLabel(this);
    Label3 = new QLabel(this);
    Label10 = new QLabel(this);
    Label8 = new QLabel(this);
    Label12 = new QLabel(this);
    L_Configurations = new QLabel(this);
    L_Configurations_Path = new QLabel(this);
    Label4 = new ClickableLabel(this);
    LbButton1 = new QPushButton(this);
    // Layout comes before the texts, so the path label already has a place in the grid when
    // Set_Lang fits it.
    lay_out();
    connect(Image2, &ClickableLabel::clicked, this, [this] { open_home_page_(); });
    connect(Label4, &ClickableLabel::clicked, this, [this] { open_home_page_(); });
    connect(LbButton1, &QPushButton::clicked, this, &QDialog::accept);
    Set_Lang();
}

void TFAbout::lay_out()
{
    // The height is 148 plus the 18 pixels of the configurations line, that is 166.
    setFixedSize(406, 148 + kConfigurationsLineHeight);
    Image2->setPixmap(product_picture());
    Image2->setFixedSize(81, 81);
    Image2->setCursor(Qt::PointingHandCursor);
    QFont bold = Label1->font();
    bold.setBold(true);
    Label1->setFont(bold);
    Label4->setCursor(Qt::PointingHandCursor);
    look_like_link(*Label4);

    auto* facts = new QGridLayout;
    facts->setHorizontalSpacing(8);
    facts->setVerticalSpacing(2);
    facts->addWidget(Label6, 0, 0);
    facts->addWidget(Label9, 0, 1);
    facts->addWidget(Label3, 1, 0);
    facts->addWidget(Label10, 1, 1);
    facts->addWidget(Label8, 2, 0);
    facts->addWidget(Label12, 2, 1);
    facts->addWidget(L_Configurations, 3, 0);
    facts->addWidget(L_Configurations_Path, 3, 1);
    // The path takes the room there is and no more; showEvent shortens it to fit.
    L_Configurations_Path->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    L_Configurations_Path->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // Column 1, the values, takes all spare width, so the path gets as much room as the row
    // allows.
    facts->setColumnStretch(1, 1);

    auto* heading = new QHBoxLayout;
    heading->setSpacing(0);
    heading->addWidget(Label1);
    heading->addWidget(Label2);
    heading->addStretch();

    auto* link_row = new QHBoxLayout;
    link_row->addWidget(Label4);
    link_row->addStretch();
    link_row->addWidget(LbButton1);

    auto* texts = new QVBoxLayout;
    texts->setSpacing(4);
    texts->addLayout(heading);
    texts->addLayout(facts);
    texts->addStretch();
    texts->addLayout(link_row);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(10, 10, 10, 10);
    row->setSpacing(12);
    // The picture stays at the top while the texts take the stretch of the row.
    row->addWidget(Image2, 0, Qt::AlignTop);
    row->addLayout(texts, 1);
}

void TFAbout::Set_Lang()
{
    setWindowTitle("About...");
    // Before build every label pointer is still null, so only the title can be set.
    if (!built())
        return;
    Label1->setText("Software Tessaril ");
    Label2->setText(qt_text(kSoftwareDescription));
    Label6->setText("Software Code : ");
    Label9->setText(qt_text(kSoftwareCode));
    Label3->setText("Version :");
    Label10->setText(qt_text(kSoftwareVersion));
    Label8->setText("Document Code :");
    Label12->setText(qt_text(kDocumentCode));
    L_Configurations->setText("Configurations :");
    // Fitted here too, so the path is present as soon as the texts are; its width is settled again
    // on show.
    fit_configurations_path();
    Label4->setText(qt_text(kMakerWebDomain));
    LbButton1->setText("OK");
}

void TFAbout::showEvent(QShowEvent* event)
{
    // The base handling runs first, then the path is fitted to the width the label has at that
    // time.
    QDialog::showEvent(event);
    fit_configurations_path();
}

void TFAbout::fit_configurations_path()
{
    L_Configurations_Path->setToolTip(projects_);
    // ElideMiddle keeps the beginning and end of the path and puts an ellipsis in place of the
    // middle; the tooltip set just above still holds the whole path.
    L_Configurations_Path->setText(L_Configurations_Path->fontMetrics().elidedText(
        projects_, Qt::ElideMiddle, L_Configurations_Path->width()));
}

} // namespace tessaril
