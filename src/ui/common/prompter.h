#pragma once
// Every message box and file question of the windows goes through a Prompter, so
// tests can answer them from a script and see what was asked.

#include <QString>
#include <QStringList>

#include <optional>

namespace tessaril {

class Prompter {
public:
    enum class Answer { Yes, No, Cancel };

    // A file name chosen to save to, and the file type chosen with it: its
    // position in the types offered.
    struct TypedFile {
        QString file;
        int type = 0;

        bool operator==(const TypedFile&) const = default;
    };

    virtual ~Prompter() = default;

    // Error box: error icon and an OK button.
    virtual void error(const QString& text) = 0;
    // The questions name their default button, the answer Enter gives: the one
    // that loses nothing.

    // Warning box with Yes and No; true for Yes.
    virtual bool warning_yes_no(const QString& text, Answer enter) = 0;
    // Confirmation box (question icon) with Yes and No; true for Yes.
    virtual bool confirm_yes_no(const QString& text, Answer enter) = 0;
    // Confirmation box with Yes, No and Cancel.
    virtual Answer confirm_yes_no_cancel(const QString& text, Answer enter) = 0;
    // Information box: information icon and an OK button.
    virtual void information(const QString& text) = 0;
    // Asks for an existing file to open; nothing when the user cancels.
    virtual std::optional<QString> open_file(const QString& title, const QString& folder,
                                             const QString& filter) = 0;
    // Asks for a file name to save to; nothing when the user cancels.
    virtual std::optional<QString> save_file(const QString& title, const QString& suggested,
                                             const QString& filter) = 0;
    // Asks for a file name to save to, offering the file `types` (filters such as
    // "CSV (*.csv)") with type number `type` selected; the name and the type
    // chosen, nothing when the user cancels. It does not ask about replacing an
    // existing file: the caller does, once.
    virtual std::optional<TypedFile> save_typed_file(const QString& title, const QString& suggested,
                                                     const QStringList& types, int type) = 0;
};

} // namespace tessaril
