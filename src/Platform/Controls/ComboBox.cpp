/*
 * Keeps a list of texts and a selected index, and mirrors them in a drop-down widget once there is
 * one. A choice by the user goes through `setSelectedIndex` like one made by code, but only the
 * user's path notifies `changed`.
 */
#include "Platform/Controls/ComboBox.h"

#include "Platform/Controls/Look.h"
#include "Platform/Display/Sprite.h"
#include "Platform/Qt/Convert.h"

#include <QComboBox>
#include <QPainter>

namespace briscola {

using namespace look;

namespace {

/// A style sheet can take the arrow only from a picture file, so it is drawn here.
class DropDown : public QComboBox {
    void paintEvent(QPaintEvent* event) override {
        QComboBox::paintEvent(event);
        // The arrow scales with the height: at 130 by 28 a unit is about 4.7, which puts the tip
        // at about (116, 16.8) and the arms one unit up and to either side.
        const double unit = height() / 6.0;
        const QPointF tip(width() - 3 * unit, 3.6 * unit);
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(toQtColor(kDarkGreen), 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.drawPolyline(QPolygonF({tip + QPointF(-unit, -unit), tip, tip + QPointF(unit, -unit)}));
    }
};

} // namespace

ComboBox::ComboBox(std::vector<std::string> items) : Control(130, 28, ""), _items(std::move(items)) {
    setHandCursor(true);
    // With no items this is ignored: the index stays 0 and the text empty.
    setSelectedIndex(0);
    // The open list must lie over the controls beside this one.
    on(Pointer::Press, _ownPresses, [this] {
        if (parent())
            parent()->addChild(shared_from_this());
    });
}

void ComboBox::setSelectedIndex(int index) {
    if (index < 0 || index >= std::ssize(_items))
        return;
    _selectedIndex = index;
    setText(_items[static_cast<std::size_t>(index)]);
}

std::unique_ptr<QWidget> ComboBox::makeWidget() {
    auto box = std::make_unique<DropDown>();
    box->setFocusPolicy(Qt::NoFocus);
    for (const std::string& entry : _items)
        box->addItem(toQt(entry));
    // `activated` comes only from the user, so the `setCurrentIndex` in `present` cannot lead back
    // here. It also comes when the current item is chosen again, hence the test. The index is set
    // before the notification, so that listeners read the new selection.
    QObject::connect(box.get(), &QComboBox::activated, [this](int index) {
        if (index == _selectedIndex)
            return;
        setSelectedIndex(index);
        changed.notify();
    });
    return box;
}

void ComboBox::present(QWidget& widget) const {
    static_cast<QComboBox&>(widget).setCurrentIndex(_selectedIndex);
    setStyle(widget, QString("QComboBox { color: %1; background: %2; border: 2px solid %3; border-radius: %5px;"
                             "  padding: 0 %5px; combobox-popup: 0 }"
                             "QComboBox::drop-down { border: none }"
                             "QAbstractItemView { color: %1; background: %2; border: 1px solid %3; outline: none;"
                             "  selection-color: %2; selection-background-color: %4 }")
                         .arg(css(kInk), css(kPaper), css(kDarkGreen), css(kGreen))
                         .arg(cornerRadius(contentBounds().height)));
}

} // namespace briscola
