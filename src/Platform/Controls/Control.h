#pragma once

#include "Platform/Display/TextField.h"

class QGraphicsProxyWidget;
class QWidget;

namespace briscola {

/// A ready-made widget of the toolkit on the display list. The control holds the state; the widget only shows it, and
/// is not made before the control is first shown, so a form that stays hidden costs next to nothing.
class Control : public DisplayObject {
public:
    ~Control() override;

    /// What the control reads, always plain text.
    const std::string& text() const { return _text; }

    void setSize(double width, double height);
    void setWidth(double width) { setSize(width, _box.height); }
    /// In pixels.
    void setFontSize(int size);
    /// `kAppFont` or `kInformalFont`.
    void setFont(std::string_view family);

    /// A control that is off is dimmed and hears no taps or keys. It still hears the pointer come and go.
    bool enabled() const { return _enabled; }
    void setEnabled(bool enabled);

    bool isWidget() const final { return true; }

protected:
    Control(double width, double height, std::string text);

    void setText(std::string text);
    int fontSize() const { return _fontSize; }
    /// None before the control is first shown.
    QWidget* widget() const;
    /// To be called after every change of what `present` shows.
    void stateChanged();

    virtual std::unique_ptr<QWidget> makeWidget() = 0;
    /// Brings the widget from `makeWidget` up to date.
    virtual void present(QWidget& widget) const = 0;

    Rect contentBounds() const final { return _box; }
    bool takesTaps() const final { return _enabled; }
    void becameShown() override;

private:
    static constexpr int kDefaultFontSize = 15;

    Rect _box;
    std::string _text;
    std::string_view _font = kAppFont;
    int _fontSize = kDefaultFontSize;
    bool _enabled = true;
    std::unique_ptr<QGraphicsProxyWidget> _proxy;
};

} // namespace briscola
