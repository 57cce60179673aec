#pragma once
// About...: the software, its version and documentation, and a link to the
// maker's web page. Its texts are fixed.

#include "ui/common/language_window.h"

#include <QDialog>

#include <functional>

class QLabel;
class QPushButton;

namespace tessaril {

class ClickableLabel;

class TFAbout final : public QDialog, public LanguageWindow {
    Q_OBJECT
public:
    // `open_home_page` opens the maker's page in the browser.
    TFAbout(std::function<void()> open_home_page, QWidget* parent = nullptr);

    // Sets the fixed texts; About has no catalogue entries.
    void Set_Lang() override;

    ClickableLabel* Image2;
    QLabel* Label1;
    QLabel* Label2;
    QLabel* Label6;
    QLabel* Label9;
    QLabel* Label3;
    QLabel* Label10;
    QLabel* Label8;
    QLabel* Label12;
    ClickableLabel* Label4;
    QPushButton* LbButton1;

private:
    void lay_out();

    std::function<void()> open_home_page_;
};

} // namespace tessaril
