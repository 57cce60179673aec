/*
 * Builds a white, framed title panel. A bold grey code label, enlarged to 2.2 times its font size,
 * sits above a bold grey subtitle with no space between them; both stand at the left, then a
 * stretch, then an initially empty row that callers fill through trailing(). The two labels and
 * that row are created in the initializer list, so the body only styles and arranges them.
 */
#include "ui/common/title_panel.h"
#include "ui/common/label_look.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace tessaril {

TitlePanel::TitlePanel(QWidget* parent)
    : QFrame(parent), L_SW_Code(new QLabel(this)), L_SW_Desc(new QLabel(this)),
      trailing_(new QHBoxLayout)
{
    setObjectName("P_Title");
    setAutoFillBackground(true);
    // With auto fill on, the frame paints its palette's Window colour behind itself, so setting
    // that role to white gives a white panel instead of the parent's colour.
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    setFrameShape(QFrame::StyledPanel);

    L_SW_Code->setObjectName("L_SW_Code");
    QFont code_font = L_SW_Code->font();
    // For example, a 9 pt default font becomes 19.8 pt.
    code_font.setPointSizeF(code_font.pointSizeF() * 2.2);
    code_font.setBold(true);
    L_SW_Code->setFont(code_font);
    set_text_colour(*L_SW_Code, QColor(0x8c, 0x8c, 0x8c));

    L_SW_Desc->setObjectName("L_SW_Desc");
    QFont desc_font = L_SW_Desc->font();
    desc_font.setBold(true);
    L_SW_Desc->setFont(desc_font);
    set_text_colour(*L_SW_Desc, QColor(0x8c, 0x8c, 0x8c));

    auto* texts = new QVBoxLayout;
    texts->setSpacing(0);
    texts->addWidget(L_SW_Code);
    texts->addWidget(L_SW_Desc);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 6, 12, 6);
    row->addLayout(texts);
    row->addStretch();
    // trailing_ was created without a parent; adding it to the row makes the row its owner.
    // Because it follows the stretch, whatever is added to it later stays at the right end.
    row->addLayout(trailing_);
}

void TitlePanel::set_code(const QString& code)
{
    L_SW_Code->setText(code);
}

void TitlePanel::set_subtitle(const QString& subtitle)
{
    L_SW_Desc->setText(subtitle);
}

QHBoxLayout* TitlePanel::trailing()
{
    return trailing_;
}

} // namespace tessaril
