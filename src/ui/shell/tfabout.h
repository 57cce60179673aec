#pragma once
// About...: the software, its version and documentation, where the configurations
// are kept, and a link to the maker's web page. Its texts are fixed.

#include "ui/common/language_window.h"

#include <QDialog>

#include <filesystem>
#include <functional>

class QLabel;
class QPushButton;

namespace tessaril {

class ClickableLabel;

class TFAbout final : public QDialog, public LanguageWindow {
    Q_OBJECT
public:
    // `projects` is the folder of the configurations; `open_home_page` opens the
    // maker's page in the browser.
    TFAbout(const std::filesystem::path& projects, std::function<void()> open_home_page,
            QWidget* parent = nullptr);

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
    QLabel* L_Configurations;
    QLabel* L_Configurations_Path;  // the folder, shortened in the middle to fit; whole in its hint
    ClickableLabel* Label4;
    QPushButton* LbButton1;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void lay_out();
    void fit_configurations_path();

    QString projects_;
    std::function<void()> open_home_page_;
};

} // namespace tessaril
