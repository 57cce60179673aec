#pragma once
// A one-line label for texts of any length: a text wider than the label is cut
// with "…" at its end, and the whole text is then the label's hint.

#include <QLabel>

namespace tessaril {

class ElidedLabel final : public QLabel {
    Q_OBJECT
public:
    explicit ElidedLabel(QWidget* parent = nullptr);

    // Shows `text`, shortened to the label's width when it is wider.
    void set_full_text(const QString& text);

    // The text as given, before any shortening.
    const QString& full_text() const { return full_text_; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void elide();

    QString full_text_;
};

} // namespace tessaril
