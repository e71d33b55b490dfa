/*
 * Puts the stage's scene in a Qt window and turns Qt's events into calls on the stage, its pointer
 * and the application. One factor, _scale, ties window pixels to stage units: showAsPhone picks
 * it, the window's size is the stage's size times it, and toStage divides by it. Mouse presses and
 * keys go to Qt's own controls, to the app or to both, depending on whether a control holds the
 * mouse. Input handlers open a Turn before they tell the pointer or the application anything.
 */
#include "Platform/Qt/StageView.h"

#include "Platform/Application.h"
#include "Platform/Assets.h"
#include "Platform/Display/Stage.h"
#include "Platform/Qt/Convert.h"

#include <QKeyEvent>
#include <QScreen>

namespace briscola {

namespace {

/// Room for the window's title bar and frame.
constexpr QSize kDecoration{16, 48};
constexpr QSize kSmallestStage{240, 240};
/// Windows overlap rather than become narrower than this.
constexpr double kNarrowestColumn = 300;
constexpr double kWheelNotch = 120;

} // namespace

StageView::StageView() : QGraphicsView(&stage().scene()) {
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // toStage does nothing but divide by the scale, so the stage's origin has to stay in the
    // window's top left corner.
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setTransformationAnchor(QGraphicsView::NoAnchor);
    setBackgroundBrush(Qt::black);
    setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    // A scene rectangle that always fits leaves the view nothing to scroll.
    setSceneRect(0, 0, 1, 1);
    viewport()->setMouseTracking(true);
    resize(windowSizeForStage());
}

void StageView::showAsPhone(ScreenColumn column) {
    QSizeF room = screen()->availableSize();
    room.setWidth(std::max(room.width() / column.count, kNarrowestColumn));
    room -= kDecoration;
    // Never above 1, so a large screen does not enlarge the stage. For a 720 by 1280 stage, a free
    // area of 1920 by 1040 leaves 1904 by 992 inside the decoration: min(1, 2.64, 0.775) gives
    // 0.775 and a window of 558 by 992.
    _scale = std::min({1.0, room.width() / stage().fullScreenWidth(), room.height() / stage().fullScreenHeight()});
    setTransform(QTransform::fromScale(_scale, _scale));
    setMinimumSize(kSmallestStage * _scale);
    resize(windowSizeForStage());
    if (column.count > 1)
        moveInto(column);

    const std::string_view iconFile = artFile("icon.png");
    setWindowIcon(QPixmap::fromImage(QImage::fromData(QByteArrayView(iconFile.data(), std::ssize(iconFile)))));
    setWindowTitle("Briscola");
    show();
}

QSize StageView::windowSizeForStage() const {
    return QSize(stage().fullScreenWidth(), stage().fullScreenHeight()) * _scale;
}

void StageView::moveInto(ScreenColumn column) {
    const QRect desktop = screen()->availableGeometry();
    const QSize frame = size() + kDecoration;
    // Windows stand side by side if they fit and otherwise overlap evenly. With 1920 pixels and
    // eight frames of 300, the step is min(300, 1620 / 7) = 231. The division needs a count above
    // 1, which the caller checks.
    const int step = std::min(frame.width(), (desktop.width() - frame.width()) / (column.count - 1));
    const QSize margins = desktop.size() - frame - QSize(step * (column.count - 1), 0);
    move(desktop.topLeft() + QPoint(margins.width() / 2 + step * column.index, margins.height() / 2));
}

QPointF StageView::toStage(const QSinglePointEvent& event) const {
    return event.position() / _scale;
}

bool StageView::controlHasMouse() const {
    return scene()->mouseGrabberItem() != nullptr;
}

void StageView::drawBackground(QPainter* painter, const QRectF& area) {
    // Qt paints the background before the items, so the density and the new frame are set before
    // anything on the stage is drawn.
    stage().density = painter->deviceTransform().m11();
    stage().beginFrame();
    QGraphicsView::drawBackground(painter, area);
}

void StageView::resizeEvent(QResizeEvent* event) {
    QGraphicsView::resizeEvent(event);
    // A window that has just been fitted to the stage must not resize it in turn: the size was
    // rounded to whole pixels, and dividing it by the scale could give a slightly different stage.
    if (size() != windowSizeForStage()) {
        const QSize stageSize = size() / _scale;
        stage().resize(stageSize.width(), stageSize.height());
    }
}

void StageView::changeEvent(QEvent* event) {
    QGraphicsView::changeEvent(event);
    // Maximising also arrives as a state change; only a real switch into or out of the minimised
    // state is passed on.
    if (event->type() != QEvent::WindowStateChange || isMinimized() == _minimised)
        return;
    _minimised = isMinimized();
    const Turn turn;
    (_minimised ? application().deactivated : application().activated).notify();
}

void StageView::keyPressEvent(QKeyEvent* event) {
    static const std::map<int, int> hardwareKeys{{Qt::Key_Escape, KeyEvent::kBack},
                                                 {Qt::Key_Back, KeyEvent::kBack},
                                                 {Qt::Key_Menu, KeyEvent::kMenu},
                                                 {Qt::Key_Search, KeyEvent::kSearch}};
    const Turn turn;
    const auto key = hardwareKeys.find(event->key());
    // While a list is open, Escape belongs to that control and not to the app. Otherwise a held
    // key counts once, because its repeats are dropped.
    if (key == hardwareKeys.end() || controlHasMouse())
        QGraphicsView::keyPressEvent(event);
    else if (!event->isAutoRepeat())
        application().pressKey(key->second);
}

void StageView::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    const Turn turn;
    // A press made while a control holds the mouse is Qt's alone, so the stage does not take it
    // for a press of its own. Without a holder, a press on a widget goes to both.
    if (controlHasMouse()) {
        QGraphicsView::mousePressEvent(event);
        return;
    }
    const Point at = fromQt(toStage(*event));
    if (const DisplayObject* target = stage().objectAt(at); target && target->isWidget())
        QGraphicsView::mousePressEvent(event);
    stage().pointer().press(at);
}

void StageView::mouseDoubleClickEvent(QMouseEvent* event) {
    // Qt reports the second press of a quick pair as a double click instead of a press, so without
    // this every other fast tap would be lost.
    mousePressEvent(event);
}

void StageView::mouseMoveEvent(QMouseEvent* event) {
    const Turn turn;
    if (controlHasMouse())
        QGraphicsView::mouseMoveEvent(event);
    stage().pointer().move(fromQt(toStage(*event)));
    viewport()->setCursor(stage().pointer().overButton() ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void StageView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    const Turn turn;
    if (controlHasMouse())
        QGraphicsView::mouseReleaseEvent(event);
    stage().pointer().release(fromQt(toStage(*event)));
}

void StageView::wheelEvent(QWheelEvent* event) {
    const Turn turn;
    // Qt counts up as positive and the pointer gets the opposite sign: a delta of -240 becomes 2
    // notches.
    stage().pointer().wheel(fromQt(toStage(*event)), -event->angleDelta().y() / kWheelNotch);
}

bool StageView::viewportEvent(QEvent* event) {
    if (event->type() == QEvent::Leave) {
        const Turn turn;
        stage().pointer().leave();
    }
    return QGraphicsView::viewportEvent(event);
}

} // namespace briscola
