#pragma once
// Reading back the PDF files the report writes, with the poppler tools that
// tools/install-deps.sh installs: the text of each page, and pages drawn as pictures.

#include <QProcess>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

namespace tessaril::test {

// The text of every page of `file`, its lines laid out as on the page; the test
// fails, saying why, when pdftotext cannot read it.
inline QStringList pdf_pages(const QString& file)
{
    QProcess reader;
    reader.start("pdftotext", {"-layout", "-enc", "UTF-8", file, "-"});
    if (!reader.waitForStarted()) {
        ADD_FAILURE() << "pdftotext (poppler-utils) cannot be started; tools/install-deps.sh installs it";
        return {};
    }
    EXPECT_TRUE(reader.waitForFinished(60000));
    EXPECT_EQ(reader.exitCode(), 0) << reader.readAllStandardError().toStdString();
    QStringList pages = QString::fromUtf8(reader.readAllStandardOutput()).split(u'\f');
    if (!pages.isEmpty() && pages.back().trimmed().isEmpty())
        pages.removeLast(); // after the last page's form feed
    return pages;
}

// Draws page `page` of `file` as the PNG picture `png` (without its extension).
inline void draw_pdf_page(const QString& file, int page, const QString& png)
{
    QProcess drawer;
    const QString number = QString::number(page);
    drawer.start("pdftoppm", {"-png", "-r", "80", "-singlefile", "-f", number, "-l", number, file, png});
    ASSERT_TRUE(drawer.waitForStarted()) << "pdftoppm (poppler-utils) cannot be started";
    ASSERT_TRUE(drawer.waitForFinished(60000));
    EXPECT_EQ(drawer.exitCode(), 0) << drawer.readAllStandardError().toStdString();
}

} // namespace tessaril::test
