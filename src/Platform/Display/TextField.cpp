/*
 * Lays out plain or HTML text in a box, shrinking it until it fits, and paints it. The layout is
 * built on first need and kept; a change of content, format or size drops it through invalidate.
 * Measuring, painting and link taps share that one layout, whose own units become those of the
 * field when multiplied by its scale.
 */
#include "Platform/Display/TextField.h"

#include "Platform/Application.h"
#include "Platform/Http.h"
#include "Platform/Qt/Convert.h"
#include "Platform/Qt/Fonts.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QRegularExpression>
#include <QTextDocument>

namespace briscola {

namespace {

/// Between the text and the sides of its box.
constexpr double kGutter = 2;
constexpr double kShrinkStep = 0.94;
// Steps of 0.94 stop at about 0.42, because the next one, about 0.395, would be below this.
constexpr double kSmallestScale = 0.4;
/// In bytes, and far more than any text of the app's own. One from outside could otherwise take minutes to lay out.
constexpr std::size_t kLongestContent = 1500;

Qt::Alignment toQtAlignment(Align align) {
    switch (align) {
    case Align::Center:
        return Qt::AlignHCenter;
    case Align::Right:
        return Qt::AlignRight;
    case Align::Justify:
        return Qt::AlignJustify;
    case Align::Left:
        break;
    }
    return Qt::AlignLeft;
}

/// The toolkit reads a font element's size as a step from 1 to 7.
QString withPixelSizes(QString html) {
    // A size of 20 on a font element becomes a style with font-size:20px.
    static const QRegularExpression size(R"((<font\b[^>]*?)\bsize\s*=\s*['"]?(\d+)['"]?)",
                                         QRegularExpression::CaseInsensitiveOption);
    return html.replace(size, R"(\1 style="font-size:\2px")");
}

} // namespace

class TextField::Layout : public QTextDocument {
public:
    // Reads the field's members directly; a call to anything that uses layout() would start
    // building another layout without end.
    explicit Layout(const TextField& field) {
        const TextFormat& format = field._format;
        setUndoRedoEnabled(false);
        setDocumentMargin(0);
        setDefaultFont(embeddedFont(format.font, format.size, format.bold));
        QTextOption option(toQtAlignment(format.align));
        option.setWrapMode(QTextOption::WordWrap);
        option.setUseDesignMetrics(true);
        setDefaultTextOption(option);
        if (field._isHtml) {
            // Must precede setHtml, as Qt applies a default style sheet only to HTML set
            // afterwards. The link colour is fixed here, so a new colour needs a new layout.
            setDefaultStyleSheet("a { color: " + toQtColor(format.color).name() + " } p, ul { margin: 0 }");
            setHtml(withPixelSizes(toQt(field._content)));
        } else {
            setPlainText(toQt(field._content));
        }
        shrinkToFit(field._box);
    }

    // Undoes the shift and scaling of paint: at scale 0.5, the point (12, 5) becomes (20, 10).
    QPointF fromField(Point point) const { return QPointF(point.x - kGutter, point.y) / scale; }

    double scale = 1;

private:
    void shrinkToFit(const Rect& box) {
        for (;; scale *= kShrinkStep) {
            // The smaller the scale, the wider the layout: 100 units of room at 0.94 are laid out
            // as about 106, so lines hold more words. The lower limit matters because Qt takes a
            // negative width as no wrapping at all.
            setTextWidth(std::max(box.width - 2 * kGutter, 1.0) / scale);
            // The width can still be exceeded by a word too long to break. One unit of slack
            // absorbs rounding.
            const bool fits = size().height() * scale <= box.height + 1 && size().width() <= textWidth() + 1;
            // Text that does not fit even at the last scale stays as it is, and paint clips it to
            // the box.
            if (fits || scale * kShrinkStep < kSmallestScale)
                return;
        }
    }

    /// No markup ever reads a file.
    QVariant loadResource(int, const QUrl&) override { return QByteArray(); }
};

TextField::TextField(double width, double height, TextFormat format) : _format(format) {
    setSize(width, height);
}

TextField::~TextField() = default;

void TextField::setText(std::string_view text) {
    setContent(text, false);
}

void TextField::setHtmlText(std::string_view html) {
    setContent(html, true);
    onTap(_linkTaps, [this](const PointerEvent& tap) {
        // The layout is looked up at the time of the tap, so the link is found in the current
        // content.
        const std::string link = layout().documentLayout()->anchorAt(layout().fromField(tap.local)).toStdString();
        if (isWebAddress(link))
            navigateToURL(link);
    });
}

std::string TextField::text() const {
    // For HTML this is the text without its markup, which takes a layout to find out.
    return _isHtml ? layout().toPlainText().toStdString() : _content;
}

void TextField::setFormat(const TextFormat& format) {
    if (std::exchange(_format, format) != format)
        invalidate();
}

void TextField::setColor(Color color) {
    TextFormat format = _format;
    format.color = color;
    setFormat(format);
}

void TextField::setSize(double width, double height) {
    const Rect box{0, 0, std::max(width, 0.0), std::max(height, 0.0)};
    // Compared after clamping, so setting an equal size again keeps the layout.
    if (std::exchange(_box, box) != box)
        invalidate();
}

double TextField::textWidth() const {
    // Leaves out the gutters. Empty text is answered here, without building a layout.
    return _content.empty() ? 0 : layout().idealWidth() * textScale();
}

double TextField::textHeight() const {
    // An empty document would still be one line high.
    return _content.empty() ? 0 : layout().size().height() * textScale();
}

double TextField::textScale() const {
    return layout().scale;
}

void TextField::paint(QPainter& painter) const {
    if (_content.empty())
        return;
    QAbstractTextDocumentLayout::PaintContext context;
    // Applies to text without a colour of its own; HTML may set others.
    context.palette.setColor(QPalette::Text, toQtColor(_format.color));
    painter.save();
    painter.setClipRect(toQt(_box), Qt::IntersectClip);
    // The gutter is in field units, so the shift comes before the scaling; fromField relies on
    // this order.
    painter.translate(kGutter, 0);
    painter.scale(textScale(), textScale());
    layout().documentLayout()->draw(&painter, context);
    painter.restore();
}

void TextField::setContent(std::string_view content, bool isHtml) {
    if (content.size() > 400)
        content = content.substr(0, kLongestContent);
    // The same string counts as new content when it changes between plain text and HTML.
    if (content == _content && isHtml == _isHtml)
        return;
    _content = content;
    _isHtml = isHtml;
    invalidate();
}

void TextField::invalidate() {
    // Dropped before the change is announced, so that a measurement made in response is not taken
    // from the old layout.
    _layout.reset();
    contentChanged();
}

// The reference holds only until the next invalidate.
const TextField::Layout& TextField::layout() const {
    if (!_layout)
        _layout = std::make_unique<Layout>(*this);
    return *_layout;
}

} // namespace briscola
