#pragma once

#include <QGraphicsView>
#include <QSinglePointEvent>

namespace briscola {

/// One of the equal columns into which windows that open together divide the screen.
struct ScreenColumn {
    /// From 0.
    int index = 0;
    int count = 1;
};

/// The window that shows the stage and feeds it input. Resizing it is a rotation, Escape is Back, and minimising it is
/// deactivation.
class StageView : public QGraphicsView {
public:
    StageView();

    /// Shows the stage pixel for pixel, or scaled down when its column of the screen is too small for it.
    void showAsPhone(ScreenColumn column = {});

protected:
    void drawBackground(QPainter* painter, const QRectF& area) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void scrollContentsBy(int, int) override {}

private:
    QSize windowSizeForStage() const;
    void moveInto(ScreenColumn column);
    QPointF toStage(const QSinglePointEvent& event) const;
    /// Whether a control holds the mouse: it is pressed, or its list is open.
    bool controlHasMouse() const;

    double _scale = 1;
    bool _minimised = false;
};

} // namespace briscola
