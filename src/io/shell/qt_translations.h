#pragma once
// Qt's own texts (the standard buttons of message boxes, the file dialogs, the edit
// menus of text fields) in the language the user chose for the configurator.

#include <QLocale>
#include <QString>

#include <memory>
#include <optional>
#include <string>

class QTranslator;

namespace tessaril {

// The locale of the language called `language_name` (a language file's name) in its
// own language ("Italiano") or in English ("Italian"), whatever the letter case;
// nothing when no language has that name.
[[nodiscard]] std::optional<QLocale> locale_of_language(const QString& language_name);

class QtTranslations {
public:
    QtTranslations();
    ~QtTranslations();
    QtTranslations(const QtTranslations&) = delete;
    QtTranslations& operator=(const QtTranslations&) = delete;

    // Replaces Qt's texts of the language used before by those of `language_name`.
    // English, and a language Qt has no translation for, leave Qt's built-in English.
    void use_language(const std::string& language_name);

private:
    void remove();

    std::unique_ptr<QTranslator> translator_;
};

} // namespace tessaril
