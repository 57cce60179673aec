#pragma once
// About...: the software, its version and documentation, where the configurations
// are kept, and a link to the maker's web page. Its texts are fixed.

#include "ui/common/built_on_first_show.h"
#include "ui/common/language_window.h"

#include <QDialog>

#include <filesystem>
#include <functional>

class QLabel;
class QPushButton;

namespace tessaril {

class ClickableLabel;

class TFAbout final : public BuiltOnFirstShow<QDialog>, public LanguageWindow {
    Q_OBJECT
public:
    // `projects` is the folder of the configurations; `open_home_page` opens the
    // maker's page in the browser.
    TFAbout(const std::filesystem::path& projects, std::function<void()> open_home_page,
            QWidget* parent = nullptr);

    // Sets the fixed texts; About has no catalogue entries.
    void Set_Lang() override;

    ClickableLabel* Image2 = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label6 = nullptr;
    QLabel* Label9 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label10 = nullptr;
    QLabel* Label8 = nullptr;
    QLabel* Label12 = nullptr;
    QLabel* L_Configurations = nullptr;
    QLabel* L_Configurations_Path = nullptr;  // the folder, shortened in the middle to fit; whole in its hint
    ClickableLabel* Label4 = nullptr;
    QPushButton* LbButton1 = nullptr;

protected:
    void build() override;
    void showEvent(QShowEvent* event) override;

private:
    void lay_out();
    void fit_configurations_path();

    QString projects_;
    std::function<void()> open_home_page_;
};

} // namespace tessaril
