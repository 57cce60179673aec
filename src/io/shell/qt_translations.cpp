/*
 * Maps a language's name to a QLocale and keeps at most one qtbase translator installed on the
 * application. use_language always removes the previous translator first, so a name that matches
 * no locale, or a translation that fails to load, leaves Qt's built-in English.
 */
#include "io/shell/qt_translations.h"

#include "io/common/qt_text.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace tessaril {

std::optional<QLocale> locale_of_language(const QString& language_name)
{
    if (language_name.isEmpty())
        return std::nullopt;
    const auto named = [&](const QString& name) {
        return language_name.compare(name, Qt::CaseInsensitive) == 0;
    };
    // English names are tried first across every language value after C; for example "italian"
    // matches QLocale::Italian.
    for (int code = QLocale::C + 1; code <= QLocale::LastLanguage; ++code) {
        const auto language = static_cast<QLocale::Language>(code);
        if (named(QLocale::languageToString(language)))
            return QLocale(language);
    }
    // A language's own name can differ by country ("español de España", "español"),
    // so every country's locale is asked.
    const auto locales =
        QLocale::matchingLocales(QLocale::AnyLanguage, QLocale::AnyScript, QLocale::AnyTerritory);
    // Only the language of a matching locale is kept, so a name found through one country's locale
    // gives the language without that territory.
    for (const QLocale& locale : locales)
        if (named(locale.nativeLanguageName()))
            return QLocale(locale.language());
    return std::nullopt;
}

QtTranslations::QtTranslations() = default;

QtTranslations::~QtTranslations()
{
    remove();
}

void QtTranslations::remove()
{
    if (!translator_)
        return;
    QCoreApplication::removeTranslator(translator_.get());
    translator_.reset();
}

void QtTranslations::use_language(const std::string& language_name)
{
    remove();
    const auto locale = locale_of_language(qt_text(language_name));
    if (!locale)
        return;
    auto translator = std::make_unique<QTranslator>();
    // The lookup uses the "qtbase" file name with "_" before the locale's part, in Qt's own
    // translations folder. When it fails, the unique_ptr frees the translator and nothing is
    // installed.
    if (!translator->load(*locale, "qtbase", "_",
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return;
    QCoreApplication::installTranslator(translator.get());
    // translator_ keeps the installed translator alive; remove() uninstalls it before destroying
    // it.
    translator_ = std::move(translator);
}

} // namespace tessaril
