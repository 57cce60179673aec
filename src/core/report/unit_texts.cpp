/*
 * Gives a unit number the name used in the report's language. The catalogue's language code picks
 * Italian or English once, when ReportTexts is made, and unit_text then looks the number up.
 * English names come from the unit catalogue's Desc_Unit. Italian names come from the local table
 * indexed by unit number, with one fallback word for any number the table cannot name.
 */
#include "core/report/unit_texts.h"

#include "core/mbus_network/unit_catalogue.h"
#include "core/report/report_messages.h"

#include <array>

namespace tessaril::report {
namespace {

// This is compared with the catalogue's language message exactly as stored.
constexpr std::string_view kItalianCode = "it";
constexpr std::string_view kItalianUnknown = "sconosciuta";
// This number has no Italian name. It is checked before indexing, so the empty entry the table
// holds for it is never returned.
constexpr std::int32_t kUnlistedUnit = 207;

// The Italian names of units 0 to 236, in unit order; 207 has none.
constexpr std::array<std::string_view, 237> kItalianUnits = {
    "metri quadrati", "piedi quadrati", "milliampere", "ampere", "ohm", "volt", "kilovolt", "megavolt",
    "voltampere", "kilovoltampere", "megavoltampere", "voltampere reattivi", "kilovoltampere reattivi",
    "megavoltampere reattivi", "gradi di fase", "fattore di potenza", "joule", "kilojoule", "wattora",
    "kilowattora", "BTU", "therm", "tonnellate frigorifere ora", "joule per chilogrammo di aria secca",
    "BTU per libbra di aria secca", "cicli all'ora", "cicli al minuto", "hertz",
    "grammi d'acqua per chilogrammo di aria secca", "percentuale di umidità relativa", "millimetri", "metri",
    "pollici", "piedi", "watt per piede quadrato", "watt per metro quadrato", "lumen", "lux", "foot-candle",
    "chilogrammi", "libbre", "tonnellate", "chilogrammi al secondo", "chilogrammi al minuto",
    "chilogrammi all'ora", "libbre al minuto", "libbre all'ora", "watt", "kilowatt", "megawatt",
    "BTU all'ora", "cavalli vapore", "tonnellate frigorifere", "pascal", "kilopascal", "bar",
    "libbre per pollice quadrato", "centimetri d'acqua", "pollici d'acqua", "millimetri di mercurio",
    "centimetri di mercurio", "pollici di mercurio", "gradi Celsius", "kelvin", "gradi Fahrenheit",
    "gradi giorno Celsius", "gradi giorno Fahrenheit", "anni", "mesi", "settimane", "giorni", "ore", "minuti",
    "secondi", "metri al secondo", "chilometri all'ora", "piedi al secondo", "piedi al minuto",
    "miglia all'ora", "piedi cubi", "metri cubi", "galloni imperiali", "litri", "galloni USA",
    "piedi cubi al minuto", "metri cubi al secondo", "galloni imperiali al minuto", "litri al secondo",
    "litri al minuto", "galloni USA al minuto", "gradi angolari", "gradi Celsius all'ora",
    "gradi Celsius al minuto", "gradi Fahrenheit all'ora", "gradi Fahrenheit al minuto", "nessuna unità",
    "parti per milione", "parti per miliardo", "percentuale", "percentuale al secondo", "al minuto",
    "al secondo", "psi per grado Fahrenheit", "radianti", "giri al minuto", "valuta 1", "valuta 2",
    "valuta 3", "valuta 4", "valuta 5", "valuta 6", "valuta 7", "valuta 8", "valuta 9", "valuta 10",
    "pollici quadrati", "centimetri quadrati", "BTU per libbra", "centimetri", "libbre al secondo",
    "differenza di gradi Fahrenheit", "differenza di kelvin", "kiloohm", "megaohm", "millivolt",
    "kilojoule per chilogrammo", "megajoule", "joule per kelvin", "BTU per chilogrammo kelvin", "kilohertz",
    "megahertz", "all'ora", "milliwatt", "ettopascal", "millibar", "metri cubi all'ora", "litri all'ora",
    "kilowattora per metro quadrato", "kilowattora per piede quadrato", "megajoule per metro quadrato",
    "megajoule per piede quadrato", "watt per metro quadrato kelvin", "piedi cubi al secondo",
    "percentuale di oscuramento per piede", "percentuale di oscuramento per metro", "milliohm",
    "megawattora", "kilo-BTU", "mega-BTU", "kilojoule per chilogrammo di aria secca",
    "megajoule per chilogrammo di aria secca", "kilojoule per kelvin", "megajoule per kelvin", "newton",
    "grammi al secondo", "grammi al minuto", "tonnellate all'ora", "kilo-BTU all'ora",
    "centesimi di secondo", "millisecondi", "newton metri", "millimetri al secondo", "millimetri al minuto",
    "metri al minuto", "metri all'ora", "metri cubi al minuto", "metri al secondo quadrato",
    "ampere per metro", "ampere per metro quadrato", "ampere metri quadrati", "farad", "henry", "ohm metri",
    "siemens", "siemens per metro", "tesla", "volt per kelvin", "volt per metro", "weber", "candele",
    "candele per metro quadrato", "kelvin all'ora", "kelvin al minuto", "joule secondi",
    "radianti al secondo", "metri quadrati per newton", "chilogrammi per metro cubo", "newton secondi",
    "newton per metro", "watt per metro kelvin", "microsiemens", "piedi cubi all'ora",
    "galloni USA all'ora", "chilometri", "micrometri", "grammi", "milligrammi", "millilitri",
    "millilitri al secondo", "decibel", "decibel millivolt", "decibel volt", "millisiemens",
    "wattora reattivi", "kilowattora reattivi", "megawattora reattivi", "millimetri d'acqua", "",
    "grammi per grammo", "chilogrammi per chilogrammo", "grammi per chilogrammo", "milligrammi per grammo",
    "milligrammi per chilogrammo", "grammi per millilitro", "grammi per litro", "milligrammi per litro",
    "microgrammi per litro", "grammi per metro cubo", "milligrammi per metro cubo",
    "microgrammi per metro cubo", "nanogrammi per metro cubo", "grammi per centimetro cubo", "becquerel",
    "kilobecquerel", "megabecquerel", "gray", "milligray", "microgray", "sievert", "millisievert",
    "microsievert", "microsievert all'ora", "decibel A", "unità nefelometriche di torbidità", "pH",
    "grammi per metro quadrato", "minuti per kelvin",
};

} // namespace

UnitLanguage unit_language(const Catalogue& catalogue)
{
    // Reads the catalogue directly, without the trimming ReportTexts applies. Only a text equal to
    // "it" selects Italian; every other code falls back to English.
    return catalogue.text(kMsgLanguageCode) == kItalianCode ? UnitLanguage::Italian : UnitLanguage::English;
}

std::string_view unit_text(std::int32_t unit, UnitLanguage language)
{
    // English makes no range check here; every number goes to Desc_Unit as it is.
    if (language == UnitLanguage::English)
        return Desc_Unit(unit);
    // A negative number, one past the table's 237 entries, or the unlisted unit gives
    // "sconosciuta". For example, unit 0 gives "metri quadrati", and unit 300 gives "sconosciuta".
    if (unit < 0 || static_cast<std::size_t>(unit) >= kItalianUnits.size() || unit == kUnlistedUnit)
        return kItalianUnknown;
    return kItalianUnits[static_cast<std::size_t>(unit)];
}

} // namespace tessaril::report
