#include "Mobile/Chat/ChatMsgSelector.h"

#include "Mobile/Chat/ChatMsgBox.h"
#include "Mobile/MobUtils/Ads/AdMan.h"
#include "Mobile/MobUtils/MobSettings.h"
#include "common/ChatPhrases.h"
#include "common/Text.h"

namespace briscola {

namespace {

constexpr int kPhraseCount = kChatPhrases.size();

constexpr Color kBackground = 0x2E8B57;
constexpr Stroke kBorder{2, kBlack};
constexpr double kMargin = 2;
constexpr double kGap = 5;
constexpr double kLeft = 8;

/// The phrases run down one column, or two on a wide screen, with a row for the close box beneath them.
class Grid {
public:
    Grid(double width, double height)
        : _width(width), _columns(width > height ? 2 : 1), _rows(kPhraseCount / _columns),
          _boxWidth(toInt((width - 20) / _columns)), _rowHeight(toInt((height - kGap) / (_rows + 1))) {}

    Rect phraseBox(int index) const {
        const int column = index / _rows;
        return box(column * (_boxWidth + kGap) + kLeft, index % _rows);
    }
    Rect closeBox() const { return box((_width - _boxWidth) / 2, _rows); }

private:
    Rect box(double x, int row) const { return {x, row * _rowHeight + kGap, _boxWidth, _rowHeight - kGap}; }

    double _width;
    int _columns;
    int _rows;
    double _boxWidth;
    double _rowHeight;
};

} // namespace

ChatMsgSelector::ChatMsgSelector(std::function<void(const std::string&)> onSend, Callback onClose)
    : _onSend(std::move(onSend)), _onClose(std::move(onClose)) {
    moveTo(kMargin, kMargin);
    orientationChange();
}

void ChatMsgSelector::orientationChange() {
    const double width = mobSettings().stageW;
    const double height = AdMan::bannerTop();
    removeChildren();
    clearDrawing();
    drawBox({0, 0, width - 2 * kMargin, height - 2 * kMargin}, {Fill{kBackground}, kBorder});

    const auto addBox = [this](const Rect& box, const std::string& text, bool isClose, Callback onTapped) {
        add<ChatMsgBox>(box.width, box.height, text, isClose, std::move(onTapped))->moveTo(box.x, box.y);
    };
    const Grid grid(width, height);
    for (int index = 0; const std::string_view text : kChatPhrases) {
        const std::string phrase(text);
        addBox(grid.phraseBox(index++), phrase, false, [this, phrase] {
            _onSend(phrase);
            _onClose();
        });
    }
    addBox(grid.closeBox(), "Chiudi", true, _onClose);
}

} // namespace briscola
