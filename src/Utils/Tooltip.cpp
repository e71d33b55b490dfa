/*
 * Shows a panel while the pointer is over a registered target, one panel at a time. Registering
 * files a panel under the target's name and puts enter and leave listeners on the target; these
 * call the per-run registry, which adds the panel to the stage and later discards it. The registry
 * needs initialize() first, as that supplies the stage and empties what was filed before.
 */
#include "Utils/Tooltip.h"

#include "Platform/Runtime.h"
#include "Utils/TooltipObj.h"
#include "common/Text.h"

#include <algorithm>

namespace briscola::Tooltip {

namespace {

constexpr int kGapBelowTarget = 30;
constexpr int kLongText = 100;
constexpr int kLongTextWidth = 170;
constexpr int kLongTextHeight = 100;
constexpr Millis kTargetCheck{100};

/// Kept by the listeners on the targets of one name, so that the panels of rebuilt screens do not pile up.
struct Entry {
    // Listeners hold the entry, not the panel, so a replaced panel also reaches targets registered
    // earlier under the name.
    Ptr<TooltipObj> panel;
};

struct Registry : Object {
    Sprite* stage = nullptr;
    // Weak, so an entry lasts only as long as some target's enter listener holds it.
    std::map<std::string, std::weak_ptr<Entry>> entries;
    Ptr<TooltipObj> shownPanel;
    std::weak_ptr<DisplayObject> hovered;
    Timer targetCheck;

    std::shared_ptr<Entry> entryFor(const std::string& name) {
        std::erase_if(entries, [](const auto& named) { return named.second.expired(); });
        auto entry = entries[name].lock();
        if (!entry)
            entries[name] = entry = std::make_shared<Entry>();
        return entry;
    }

    void show(DisplayObject& target, const Entry& entry) {
        hide();
        if (!stage)
            return;
        // Kept apart from the entry, whose panel may be replaced while this one is still on the
        // stage.
        shownPanel = stage->addChild(entry.panel);
        hovered = target.weak_from_this();
        // A target that goes away under the pointer never hears it leave.
        targetCheck.start(kTargetCheck, [this] {
            if (const auto object = hovered.lock(); !object || !object->shown())
                hide();
        });
    }

    void hideFor(const DisplayObject& target) {
        // If the pointer enters B before A reports its leave, B is already the hovered one and A's
        // late leave must not take B's panel down.
        if (hovered.lock().get() == &target)
            hide();
    }

    void hide() {
        discard(shownPanel);
        hovered.reset();
        targetCheck.stop();
    }
};

std::ptrdiff_t characterCount(std::string_view utf8) {
    // Counts the bytes that do not continue a UTF-8 character, so "è", two bytes long, counts
    // once.
    return std::ranges::count_if(utf8, [](char byte) { return (byte & 0xC0) != 0x80; });
}

} // namespace

void initialize(Sprite& stage) {
    auto& registry = perRun<Registry>();
    registry.endCallbacks();
    registry.hide();
    registry.entries.clear();
    registry.stage = &stage;
}

void RegistraTooltip(DisplayObject& target, std::string_view html, int x, int y, int width, int height) {
    if (x == kByTarget)
        x = toInt(target.x());
    if (y == kByTarget)
        y = toInt(target.y() + target.height() + kGapBelowTarget);
    // Markup counts towards the length as well. 100 characters keep the default size, 101 get 170
    // by 100; a caller's own size is left alone.
    if (width == kDefaultWidth && height == kDefaultHeight && characterCount(html) > kLongText) {
        width = kLongTextWidth;
        height = kLongTextHeight;
    }

    auto& registry = perRun<Registry>();
    const auto entry = registry.entryFor(target.name);
    entry->panel = make<TooltipObj>(width, height, x, y, html);
    target.on(Pointer::Enter, registry, [&registry, &target, entry] { registry.show(target, *entry); });
    target.on(Pointer::Leave, registry, [&registry, &target] { registry.hideFor(target); });
}

void DeRegistraTooltip(DisplayObject& target) {
    auto& registry = perRun<Registry>();
    target.off(Pointer::Enter, registry);
    target.off(Pointer::Leave, registry);
    registry.hideFor(target);
}

} // namespace briscola::Tooltip
