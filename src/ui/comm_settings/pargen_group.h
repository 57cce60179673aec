#pragma once
// A titled group of the Set Communication dialog that folds up to its title line.
// Its controls sit in `content`; two small buttons at the top right, one shown at a
// time, ask to collapse or expand it. The dialog decides and lays the groups out.

#include <QGroupBox>

class QGridLayout;
class QToolButton;

namespace tessaril {

class ParGenGroup final : public QGroupBox {
    Q_OBJECT
public:
    // Height of a collapsed group: its title line and the expand button.
    static constexpr int kCollapsedHeight = 26;

    // `fixed_height` is the expanded height of a group whose height is fixed;
    // 0 makes the group as tall as its controls.
    ParGenGroup(const QString& object_name, int fixed_height, QWidget* parent);

    // Shows the controls and the collapse button, or only the title line and the expand button.
    void set_expanded(bool expanded);
    bool expanded() const;

    // Places the group at `top` with `width`; returns its height.
    int place(int left, int top, int width);

    QWidget* content;
    QGridLayout* grid; // two columns: captions, fields
    QToolButton* Btn_Collapse;
    QToolButton* Btn_Expand;

signals:
    void collapse_clicked();
    void expand_clicked();

private:
    // Height of the controls in a group `width` wide.
    int controls_height(int width) const;

    int fixed_height_;
};

} // namespace tessaril
