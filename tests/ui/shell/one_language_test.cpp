// One language at a time: with Italian chosen, no window and no message shows a
// sentence of its English text. Every window is walked (its caption, labels,
// buttons, group titles, tabs, hints and table headers) and the message boxes
// are brought up as a user meets them; each text is compared with the same text
// in English. Names and numbers are the same in both languages, and so are the
// system's reasons about a file; they are left aside. The About box's texts are
// fixed. A failure lists every English sentence left, with the window or the box
// that shows it.

#include "configurator_scenes.h"

#include "core/comm_settings/comm_settings.h"
#include "core/comm_settings/pargen_file.h"
#include "core/compiler/bank_compiler.h"
#include "core/mbus_network/bdt_file.h"
#include "ui/bacnet/tfcheckdevice.h"
#include "ui/comm_settings/tfpargen.h"
#include "ui/device_update/tfbootser.h"
#include "ui/device_update/tfboottcp.h"
#include "ui/mbus_network/tfbacnet_bdt.h"
#include "ui/mbus_network/tfbacnet_eng_unit.h"
#include "ui/mbus_network/tfmeter_bus.h"
#include "ui/mbus_network/tfnewidnode.h"
#include "ui/report/tfreport.h"
#include "ui/scan/tfscandecode.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextDocumentFragment>

#include <gmock/gmock.h>

#include <map>
#include <ostream>
#include <utility>

namespace tessaril::test {
namespace {

using testing::_;

// Names, the same in both languages: the product's, the protocols' and the
// standards' own (BACnet's property names among them), and the words Italian
// takes from English as they are. A sentence made of these, numbers and signs
// says nothing in English.
const QStringList kNames = {
    "DU52310", "DA52310", "Tessaril", "M-Bus", "BACnet", "BACnet/IP", "MS/TP", "IP", "EDE",
    "BBMD", "FDR", "OK", "COM", "RS232", "UDP", "SND_NKE", "SND", "NKE", "VIF", "VIFE", "DIF",
    "DIFE", "BCD", "ID", "CSV", "ISO", "Ethernet", "N", "Y", "ESP32", "XML", "ms", "s", "bit",
    "MAC", "PTP", "MSTP", "TCP", "Max Master", "Max Info Frames", "Firmware", "Ping", "GATEWAY",
};

// Controls whose text is a name or a value, the same in every language: the
// languages offered, the configuration's name and the maker's web address.
const QStringList kNameControls = {"L_L1", "L_L2", "L_L3", "L_L4", "L_L5", "L_L6", "L_Name_Conf_L2", "L_Varnel"};

// The sentences of a text, as its full stops, marks and lines end them. A
// colon does not end one: what follows a file's name is the reason of the
// system that failed on it.
QStringList sentences(const QString& text)
{
    static const QRegularExpression end(R"((?<=[.!?])\s+|\n+)");
    QStringList parts;
    for (QString part : text.split(end, Qt::SkipEmptyParts)) {
        part = part.trimmed();
        if (!part.isEmpty())
            parts << part;
    }
    return parts;
}

// The leads of the file helpers' reasons ("Cannot read \"FILE\": ..."): with what
// follows the file's name they are the system's account of a failed file, the
// same in every language; the window's own words stand before them.
const QStringList kFileReasonLeads = {"Cannot read", "Cannot write", "Cannot create the folder"};

// The words of a sentence that are the program's own: those before a file's name
// or path (what follows one is the system's reason about that file).
QString own_words(const QString& sentence)
{
    static const QRegularExpression file(R"(["/\\])");
    const auto at = file.match(sentence);
    const QString lead = (at.hasMatch() ? sentence.left(at.capturedStart()) : sentence).trimmed();
    return kFileReasonLeads.contains(lead) ? QString() : lead;
}

// Whether `words` say anything: what is left once names, numbers and signs are
// taken out holds a word.
bool has_words(QString words)
{
    for (const QString& name : kNames)
        words.replace(QRegularExpression("(?<![\\p{L}\\-_/])" + QRegularExpression::escape(name)
                                         + "(?![\\p{L}\\-_/])"),
                      " ");
    static const QRegularExpression word(R"([\p{L}][\p{L}\-_/.0-9]*)");
    for (auto it = word.globalMatch(words); it.hasNext();) {
        QString found = it.next().captured();
        while (found.endsWith('.'))
            found.chop(1);
        // A web address or a file's name is a name.
        if (found.contains('.'))
            continue;
        return true;
    }
    return false;
}

// The sentences of `italian` whose own words are those of a sentence of `english`.
QStringList english_left(const QString& italian, const QString& english)
{
    QStringList english_words;
    for (const QString& sentence : sentences(english))
        english_words << own_words(sentence);
    QStringList left;
    for (const QString& sentence : sentences(italian)) {
        const QString words = own_words(sentence);
        if (english_words.contains(words) && has_words(words))
            left << sentence;
    }
    return left;
}

// A label's text as it reads: rich text without its markup.
QString plain(const QLabel& label)
{
    return label.textFormat() == Qt::PlainText || !Qt::mightBeRichText(label.text())
               ? label.text()
               : QTextDocumentFragment::fromHtml(label.text()).toPlainText();
}

// Every text a window shows, keyed by the control and the place of the text.
using WindowTexts = std::map<std::pair<const QObject*, QString>, QString>;

void add(WindowTexts& texts, const QObject* control, const QString& place, const QString& text)
{
    if (!text.trimmed().isEmpty())
        texts[{control, place}] = text;
}

void add_headers(WindowTexts& texts, const QAbstractItemView& view)
{
    const QAbstractItemModel* model = view.model();
    if (!model)
        return;
    for (int column = 0; column < model->columnCount(); ++column)
        add(texts, &view, "header " + QString::number(column),
            model->headerData(column, Qt::Horizontal).toString());
}

// The list items are left out: they are values of the M-Bus and BACnet standards
// and of the device (units, VIFE codes, parities), named as the standards name them.
WindowTexts texts_of(QWidget& window)
{
    WindowTexts texts;
    add(texts, &window, "caption", window.windowTitle());
    for (const QWidget* control : window.findChildren<QWidget*>()) {
        if (kNameControls.contains(control->objectName()))
            continue;
        add(texts, control, "hint", control->toolTip());
        if (const auto* label = qobject_cast<const QLabel*>(control))
            add(texts, control, "text", plain(*label));
        else if (const auto* button = qobject_cast<const QAbstractButton*>(control))
            add(texts, control, "text", button->text());
        else if (const auto* group = qobject_cast<const QGroupBox*>(control))
            add(texts, control, "title", group->title());
        else if (const auto* tabs = qobject_cast<const QTabWidget*>(control))
            for (int i = 0; i < tabs->count(); ++i)
                add(texts, control, "tab " + QString::number(i), tabs->tabText(i));
        else if (const auto* edit = qobject_cast<const QLineEdit*>(control))
            add(texts, control, "placeholder", edit->placeholderText());
        else if (const auto* view = qobject_cast<const QAbstractItemView*>(control))
            add_headers(texts, *view);
    }
    return texts;
}

// Where a control stands, for the report: its window and its name.
QString where(const QWidget& window, const QObject* control, const QString& place)
{
    const QString name = control->objectName().isEmpty() ? control->metaObject()->className()
                                                         : control->objectName();
    return window.objectName() + " / " + name + " (" + place + ")";
}

// The windows the walk opens, each with the texts its showing sets.
std::vector<QWidget*> walked_windows(TFTessarileFirmWare& main)
{
    return {&main,
            main.FNew_Project,
            main.FOpenConf,
            main.FBootTCP,
            main.FParGen,
            main.FMeter_Bus,
            main.FNewIDNode,
            main.FBACnet_Eng_Unit,
            main.FBootSer,
            main.FSoftOptions,
            main.FScanDecode,
            main.FBACnet_BDT,
            main.FCheckDevice,
            main.FReport};
}

std::map<QWidget*, WindowTexts> walk(TFTessarileFirmWare& main)
{
    std::map<QWidget*, WindowTexts> shown;
    for (QWidget* window : walked_windows(main)) {
        window->show();
        QCoreApplication::processEvents();
        shown[window] = texts_of(*window);
        if (window != &main)
            window->hide();
    }
    return shown;
}

using OneLanguage = ConfiguratorScenes;

TEST_F(OneLanguage, NoWindowShowsAnEnglishSentenceInItalian)
{
    write_type(plant(), kBACnetMstp);
    auto window = start_with("English");
    window->show();
    const auto english = walk(*window);
    change_language(*window, "Italiano");
    const auto italian = walk(*window);

    QStringList left;
    for (const auto& [shown_in, texts] : italian) {
        const WindowTexts& before = english.at(shown_in);
        for (const auto& [key, text] : texts) {
            const auto found = before.find(key);
            if (found == before.end())
                continue;
            for (const QString& sentence : english_left(text, found->second))
                left << where(*shown_in, key.first, key.second) + ": " + sentence;
        }
    }
    EXPECT_TRUE(left.isEmpty()) << "English left in the Italian windows:\n"
                                << left.join('\n').toStdString();
}

// A way a user meets message boxes: what lies in the configuration before the
// configurator starts, then what the user does, scripting each box it brings up.
struct Scene {
    const char* name;
    std::function<void(const fs::path& plant)> prepare;
    std::function<void(TFTessarileFirmWare&, ScriptedPrompter&)> act;
    QStringList ports = {"ttyS3"};
    // The boxes the configurator shows while it starts.
    std::function<void(ScriptedPrompter&)> at_start = [](ScriptedPrompter&) {};
};

void PrintTo(const Scene& scene, std::ostream* out) { *out << scene.name; }

const Scene kScenes[] = {
    {"program_folders_not_created",
     [](const fs::path& plant) {
         const fs::path program = plant.parent_path().parent_path();
         write(program / "MASTER", "a file where the firmware folder goes");
         write(program.parent_path() / "appdata", "a file where the user's folder goes");
     },
     [](TFTessarileFirmWare&, ScriptedPrompter&) {}, {"ttyS3"},
     [](ScriptedPrompter& p) { p.expect_error(_); }},
    {"step_without_configuration", [](const fs::path& plant) { fs::remove_all(plant); },
     [](TFTessarileFirmWare& w, ScriptedPrompter& p) {
         p.expect_error(_);
         w.Btn_Prm_Gen->click();
     }},
    {"unreadable_communication_file", [](const fs::path& plant) { write(plant / "ParGen.xml", "<ParGen><BACnet_Type>"); },
     [](TFTessarileFirmWare& w, ScriptedPrompter& p) {
         p.expect_warning(_, Prompter::Answer::No);
         show_until_done(*w.FParGen, p);
     }},
    {"device_name_breaks_the_ede_file", [](const fs::path& plant) { write_type(plant, kBACnetIp); },
     [](TFTessarileFirmWare& w, ScriptedPrompter& p) {
         w.FParGen->show();
         w.FParGen->E_BACnet_Name_Station->setText("Boiler;Room");
         p.expect_error(_);
         w.FParGen->Btn_OK->click();
         w.FParGen->hide();
     }},
    {"exit_without_saving", [](const fs::path& plant) { write_type(plant, kBACnetIp); },
     [](TFTessarileFirmWare& w, ScriptedPrompter& p) {
         w.FParGen->show();
         w.FParGen->E_PORT->setText("47809");
         p.expect_confirm(_, Prompter::Answer::No);
         w.FParGen->Btn_Cancel->click();
         w.FParGen->hide();
     }},
    {"communication_settings_not_saved", [](const fs::path& plant) { write_type(plant, kBACnetIp); },
     [](TFTessarileFirmWare& w, ScriptedPrompter& p) {
         w.FParGen->show();
         const fs::path file = project(w) / "ParGen.xml";
         fs::remove(file);
         fs::create_directories(file / "in the way");
         p.expect_error(_);
         w.FParGen->Btn_OK->click();
         w.FParGen->hide();
         fs::remove_all(file);
     }},
    {"settings_not_saved", [](const fs::path&) {},
     [](TFTessarileFirmWare& w, ScriptedPrompter& p) {
         const fs::path settings = w.state().folders.Dir_Program / "Tessaril.xml";
         const auto kept = read_whole_file(settings);
         ASSERT_TRUE(kept);
         fs::remove(settings);
         fs::create_directories(settings / "in the way");
         p.expect_error(_);
         w.close();
         fs::remove_all(settings);
         write(settings, *kept);
     }},
    {"bank_images_not_written", [](const fs::path& plant) { write_type(plant, kBACnetIp); },
     [](TFTessarileFirmWare& w, ScriptedPrompter& p) {
         const fs::path bin = project(w) / "bin";
         write(bin, "a file where the images go");
         p.expect_error(_);
         w.Btn_CreateBin->click();
         fs::remove(bin);
     }},
    {"serial_without_port", [](const fs::path& plant) { write_type(plant, kBACnetMstp); },
     [](TFTessarileFirmWare& w, ScriptedPrompter& p) {
         w.FBootSer->show();
         p.expect_error(_);
         w.FBootSer->Btn_Next->click();
         w.FBootSer->hide();
     },
     {}},
    {"serial_typed_port_not_a_port", [](const fs::path& plant) { write_type(plant, kBACnetMstp); },
     [](TFTessarileFirmWare& w, ScriptedPrompter& p) {
         w.FBootSer->show();
         w.FBootSer->CB_Com->setEditText("/dev/null");
         p.expect_error(_);
         w.FBootSer->Btn_Next->click();
         w.FBootSer->hide();
     }},
    {"serial_updater_not_started", [](const fs::path& plant) { write_type(plant, kBACnetMstp); },
     [](TFTessarileFirmWare& w, ScriptedPrompter& p) {
         w.FBootSer->show();
         w.FBootSer->Btn_Next->click();
         p.expect_error(_);
         w.FBootSer->Btn_Update->click();
         show_until_done(*w.FBootSer, p);
     }},
    {"ethernet_device_not_found", [](const fs::path& plant) { write_type(plant, kBACnetIp); },
     [](TFTessarileFirmWare& w, ScriptedPrompter& p) {
         w.FBootTCP->show();
         p.expect_error(_);
         w.FBootTCP->Btn_Next->click();
         w.FBootTCP->hide();
     }},
    {"network_exists_before_a_scan", [](const fs::path& plant) { write(plant / "M_Bus.xml", "<M_Bus/>"); },
     [](TFTessarileFirmWare& w, ScriptedPrompter& p) {
         p.expect_warning(_, Prompter::Answer::No);
         w.Btn_ScanDecode->click();
     }},
    {"editor_unreadable_network", [](const fs::path& plant) { write(plant / "M_Bus.xml", "<M_Bus><Nodo>"); },
     [](TFTessarileFirmWare& w, ScriptedPrompter& p) {
         p.expect_warning(_, Prompter::Answer::No);
         show_until_done(*w.FMeter_Bus, p);
     }},
    {"scan_unreadable_communication_file", [](const fs::path& plant) { write(plant / "ParGen.xml", "<ParGen><BACnet_IP1>"); },
     [](TFTessarileFirmWare& w, ScriptedPrompter& p) {
         p.expect_error(_);
         show_until_done(*w.FScanDecode, p);
     }},
    {"broadcast_table_empty_row",
     [](const fs::path& plant) {
         const BdtRow rows[] = {{"Y", "10.0.4.1", "255.255.0.0", "47808", "Office"},
                                {"Y", "10.0.5.1", "255.255.0.0", "47808", "Plant room"}};
         ASSERT_TRUE(save_bdt_file(plant / "BACnet_BDT.xml", rows));
     },
     [](TFTessarileFirmWare& w, ScriptedPrompter& p) {
         TFBACnet_BDT& table = *w.FBACnet_BDT;
         table.show();
         table.ACG->setCurrentCell(1, 1);
         table.Btn_InsRow->click();
         p.expect_error(_);
         table.Btn_OK->click();
         table.hide();
     }},
    {"recovery_notes", make_example_images,
     [](TFTessarileFirmWare& w, ScriptedPrompter& p) {
         TFOpenConf& open = *w.FOpenConf;
         open.show();
         open.E_Recover_Name->setText("Recovered");
         p.expect_open_file(_, to_qstring(example_images(w)));
         p.expect_information(_);
         open.Btn_Recover->click();
         open.hide();
         fs::remove_all(w.state().folders.Dir_Projects / "Recovered");
     }},
};

class Messages : public ConfiguratorScenes, public testing::WithParamInterface<Scene> {
protected:
    // The texts of the boxes the scene brings up in `language`.
    QStringList boxes_in(const std::string& language)
    {
        const Scene& scene = GetParam();
        scene.prepare(plant());
        const qsizetype before = prompter.shown().size();
        scene.at_start(prompter);
        auto window = start_with(language, scene.ports);
        window->show();
        scene.act(*window, prompter);
        prompter.verify();
        window->hide();
        return prompter.shown().mid(before);
    }
};

TEST_P(Messages, ShowNoEnglishSentenceInItalian)
{
    const QStringList english = boxes_in("English");
    if (!fs::exists(plant()))
        make_project("Plant");
    const QStringList italian = boxes_in("Italiano");
    ASSERT_EQ(italian.size(), english.size()) << italian.join("\n---\n").toStdString();
    ASSERT_FALSE(italian.isEmpty());
    QStringList left;
    for (qsizetype i = 0; i < italian.size(); ++i)
        for (const QString& sentence : english_left(italian[i], english[i]))
            left << sentence;
    EXPECT_TRUE(left.isEmpty()) << "English left in the Italian boxes:\n" << left.join('\n').toStdString()
                                << "\n\nthe boxes:\n" << italian.join("\n---\n").toStdString();
}

INSTANTIATE_TEST_SUITE_P(Scenes, Messages, testing::ValuesIn(kScenes),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace tessaril::test
