#pragma once

#include "Platform/Display/DisplayObject.h"

#include <string_view>

namespace briscola {

// The family names under which the compiled-in fonts are known. Any other name gives the app font.
inline constexpr std::string_view kAppFont = "RegencieLightAlt";
inline constexpr std::string_view kInformalFont = "Comic Sans MS";

enum class Align { Left, Center, Right, Justify };

struct TextFormat {
    std::string_view font = kAppFont;
    int size = 12;
    Color color = kBlack;
    Align align = Align::Left;
    bool bold = false;

    bool operator==(const TextFormat&) const = default;
};

/// A box of word-wrapped text. The whole box takes taps. A text that does not fit its box is set smaller, not cut off.
class TextField : public DisplayObject {
public:
    TextField(double width, double height, TextFormat format = {});
    ~TextField() override;

    /// Shown exactly as it is.
    void setText(std::string_view text);
    /// Understands b, i, u, br, p, ul, li, a (a tap opens a web address) and font with color and a size in pixels.
    /// Text from outside goes through `escapeHtml` first.
    void setHtmlText(std::string_view html);
    /// As shown, without markup.
    std::string text() const;

    const TextFormat& format() const { return _format; }
    void setFormat(const TextFormat& format);
    void setColor(Color color);

    void setSize(double width, double height);
    void setWidth(double width) { setSize(width, _box.height); }

    /// Of the text as laid out, not of the box; 0 for an empty text.
    double textWidth() const;
    double textHeight() const;
    /// Where the text ends, in the parent's coordinates.
    double textBottom() const { return y() + textHeight(); }
    /// Below 1 when the text had to be set smaller to fit.
    double textScale() const;

protected:
    Rect contentBounds() const final { return _box; }
    void paint(QPainter& painter) const override;

private:
    class Layout;

    void setContent(std::string_view content, bool isHtml);
    void invalidate();
    const Layout& layout() const;

    Rect _box;
    TextFormat _format;
    std::string _content;
    bool _isHtml = false;
    mutable std::unique_ptr<Layout> _layout;
    Object _linkTaps;
};

} // namespace briscola
