#pragma once
// Software Options: the language (chosen from the language files, six to a page,
// and applied to every window at once), the internet and update switches with the
// version check on demand, and the two table behaviours. Its controls are built
// when it is first shown.

#include "ui/common/built_on_first_show.h"
#include "ui/common/language_window.h"

#include <QDialog>

#include <array>
#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class QCheckBox;
class QLabel;
class QPushButton;
class QTabWidget;

namespace tessaril {

struct AppState;
struct ShellEnvironment;
class ClickableLabel;
class Prompter;
class TitlePanel;
class VersionQuery;

class TFSoftOptions final : public BuiltOnFirstShow<QDialog>, public CatalogueWindow {
    Q_OBJECT
public:
    // Reloads the catalogue for a language and re-applies the texts of every window.
    using ChangeLanguage = std::function<void(const std::string& language)>;

    TFSoftOptions(AppState& state, const ShellEnvironment& env, ChangeLanguage change_language,
                  QWidget* parent = nullptr);

    void Set_Lang() override;

    // Shows page `Num_Page` (1-based) of the language list.
    void Update_Lang_Page(int Num_Page);
    // Enables the update switch and the check button as the switches allow.
    void Update_CheckBox();

    TitlePanel* P_Title = nullptr;
    QTabWidget* PC_Options = nullptr;
    QWidget* TS_Language = nullptr;
    QWidget* TS_Con_Options = nullptr;
    QWidget* TS_Soft_Settings = nullptr;
    QLabel* L_Sel_Lang = nullptr;
    std::array<ClickableLabel*, 6> I_L{};  // flag of language slots 1 to 6
    std::array<ClickableLabel*, 6> L_L{};  // name of language slots 1 to 6
    QLabel* L_Page_Lang = nullptr;
    QPushButton* Btn_Prev = nullptr;
    QPushButton* Btn_Next = nullptr;
    QCheckBox* CB_En_Con = nullptr;
    QCheckBox* CB_Update = nullptr;
    QPushButton* Btn_Check_Update = nullptr;
    QLabel* LL_Check_Update = nullptr;
    QCheckBox* CB_Soft_Set_Jump_Table = nullptr;
    QCheckBox* CB_DoubleClick_Auto_Size = nullptr;
    QPushButton* Btn_OK = nullptr;
    QPushButton* Btn_Cancel = nullptr;
    VersionQuery* HTTP_Check = nullptr;

    std::vector<std::string> SL_Languages;  // language file names, sorted
    int Show_Page = 1;
    std::string Language_In_Use;  // the language chosen in the dialog

protected:
    void build() override;
    void showEvent(QShowEvent* event) override;

private:
    QWidget* make_language_page();
    QWidget* make_connection_page();
    QWidget* make_settings_page();
    void Create_Lang_List();
    void show_slot(int slot, const std::string& file_name);
    void choose_language(int slot);
    void Btn_Check_UpdateClick();
    void show_check_outcome();
    void Btn_OKClick();

    AppState& state_;
    Prompter& prompter_;
    QString web_base_;
    std::chrono::milliseconds version_timeout_;
    std::function<void(const QUrl&)> open_url_;
    QString download_page_;
    ChangeLanguage change_language_;
    std::optional<bool> newer_;  // outcome of the last check on demand
};

} // namespace tessaril
