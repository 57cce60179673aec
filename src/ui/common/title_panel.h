#pragma once
// The title panel at the top of the main window and of the dialogs: the large
// grey software code `L_SW_Code` and the bold grey subtitle `L_SW_Desc`.

#include <QFrame>

class QLabel;
class QHBoxLayout;

namespace tessaril {

class TitlePanel final : public QFrame {
    Q_OBJECT
public:
    explicit TitlePanel(QWidget* parent = nullptr);

    void set_code(const QString& code);
    void set_subtitle(const QString& subtitle);
    // Room at the right end of the panel for extra controls (a link, icon buttons).
    QHBoxLayout* trailing();

    QLabel* L_SW_Code;
    QLabel* L_SW_Desc;

private:
    QHBoxLayout* trailing_;
};

} // namespace tessaril
