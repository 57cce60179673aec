#pragma once
// What the two update dialogs share: the title panel, a first page of their own,
// the options page (what to write and what to read back), the page shown while
// the updater runs, and Update, Next and Cancel at the bottom. Each showing starts
// on the first page; Next leads to the options page; while the updater runs the
// dialog cannot be closed.

#include "ui/common/built_on_first_show.h"
#include "ui/common/language_window.h"
#include "core/device_update/update_choice.h"
#include "core/device_update/update_messages.h"
#include "ui/device_update/update_context.h"

#include <QDialog>

class QBoxLayout;
class QHBoxLayout;
class QCheckBox;
class QLabel;
class QPushButton;
class QStackedWidget;

namespace tessaril {

class TitlePanel;
class UpdaterRunPage;

class UpdateDialog : public BuiltOnFirstShow<QDialog>, public CatalogueWindow {
    Q_OBJECT
public:
    static constexpr int kClientWidth = 350;
    static constexpr int kClientHeight = 233;

    TitlePanel* P_Title = nullptr;
    QStackedWidget* Pages = nullptr;   // the first page, the options page, the running page
    QWidget* P_Options = nullptr;
    QLabel* L_Options = nullptr;
    QCheckBox* CB_Firmware = nullptr;  // write the firmware
    QCheckBox* CB_Read_Firm = nullptr; // read it back and compare
    QCheckBox* CB_Conf = nullptr;      // write the configuration
    QCheckBox* CB_Read_Conf = nullptr; // read it back and compare
    UpdaterRunPage* P_Running = nullptr;
    QPushButton* Btn_Update = nullptr;
    QPushButton* Btn_Next = nullptr;
    QPushButton* Btn_Cancel = nullptr;

    // What the check boxes ask for.
    [[nodiscard]] UpdateChoice choice() const;

    // Closing is refused while the updater runs.
    void reject() override;

protected:
    // `messages` are the dialog's texts of the shared controls.
    UpdateDialog(UpdateContext context, const UpdateDialogMessages& messages, QWidget* parent);

    // Builds the shared frame, then the dialog's own first page, then applies the texts.
    void build() final;
    // Makes the dialog's own first page (through set_first_page) and connects it.
    virtual void build_first_page() = 0;

    // Puts the dialog's own first page in front of the options page.
    void set_first_page(QWidget* page);
    // Adds the dialog's own `part` at the foot of the options page.
    void add_to_options_page(QWidget* part);
    // Adds a button of the dialog's own at the left end of the bottom row.
    void add_button(QPushButton* button);
    void show_first_page();
    void show_options_page();
    // `control` with `indent` pixels before it, as one row of a page.
    static QBoxLayout* indented(QWidget* control, int indent);

    void showEvent(QShowEvent* event) override;

    UpdateContext context_;

private:
    QWidget* make_options_page();

    UpdateDialogMessages messages_;
    QWidget* first_page_ = nullptr;
    QHBoxLayout* buttons_ = nullptr;
};

} // namespace tessaril
