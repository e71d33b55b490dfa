/*
 * Tests the basic controls through simulated taps, typing and pointer moves: buttons, inputs,
 * radio groups, combo boxes and the loading spinner. The fixture's counter serves as the handler
 * for most signals, so a test can tell one report from none or two. Beyond plain use, the tests
 * cover veils, hidden forms, overlapping controls, handlers that destroy their own control, and
 * when repaints are requested.
 */
#include "Platform/Controls/Button.h"
#include "Platform/Controls/ComboBox.h"
#include "Platform/Controls/Label.h"
#include "Platform/Controls/RadioButton.h"
#include "Platform/Controls/TextInput.h"
#include "Platform/Controls/gifloading.h"
#include "Platform/Display/Bitmap.h"
#include "support/fixtures/ScreenTest.h"

#include <QApplication>

namespace briscola::test {
namespace {

class Controls : public ScreenTest {
protected:
    Ptr<Sprite> addVeil() { return stage().addChild(PubSettings::createVeil()); }

    /// Opens the list and taps one of its rows, which are a little lower than the box.
    void choose(const ComboBox& box, int row) {
        tap(box);
        advance(kFrame);
        // The first row is hit 10 below the box and each further one 18 lower, so row 1 lies at
        // 28.
        const Point at{box.x() + 20, box.bounds().bottom() + 10 + 18 * row};
        movePointer(at);
        tap(at);
    }

    int calls = 0;
    const Callback count = [this] { ++calls; };
};

TEST_F(Controls, AButtonHearsTapsUnlessItIsOffOrVeiled) {
    const auto button = stage().add<Button>("Ok");
    button->onTap(listener, count);
    tapText("Ok");
    EXPECT_EQ(calls, 1);

    bool hovered = false;
    button->on(Pointer::Enter, listener, [&hovered] { hovered = true; });
    button->setEnabled(false);
    // Moving away first makes the next tap enter the button anew. A disabled button still notices
    // the pointer but ignores the tap.
    movePointer({500, 500});
    tapText("Ok");
    EXPECT_TRUE(hovered);

    button->setEnabled(true);
    addVeil();
    tapText("Ok");
    EXPECT_EQ(calls, 1);
}

TEST_F(Controls, AHiddenFormMakesNoWidgetUntilItIsShown) {
    // Counting the widgets of the whole application shows that the hidden form and its nested
    // button have created none.
    const auto before = QApplication::allWidgets().size();
    const auto form = stage().add<Sprite>();
    form->setVisible(false);
    form->add<Label>("Nome");
    form->add<ComboBox>(std::vector<std::string>{"a"});
    form->add<Sprite>()->add<Button>()->moveTo(200, 200);
    EXPECT_EQ(QApplication::allWidgets().size(), before);

    form->setVisible(true);
    EXPECT_NE(colorAt({250, 214}), kBlack);
    EXPECT_EQ(colorAt({200, 200}), kBlack) << "the rounded corner shows what lies beneath";
}

TEST_F(Controls, AnInputTakesWhatItsRulesAllowAndNothingThroughAVeil) {
    const auto input = stage().add<TextInput>();
    input->setMaxChars(4);
    input->setRestrict("a-z0-9");
    input->entered.connect(listener, count);
    tap(*input);
    EXPECT_TRUE(input->hasFocus());
    // The hyphen in the rule marks a range, so "-" is refused, as is "B". Then a, 1, c and d fill
    // the four places, "e" is dropped, and the line break reports the entry.
    type("aB-1cde\n");
    EXPECT_EQ(input->text(), "a1cd");

    input->setText("x");
    auto veil = addVeil();
    type("y\n");
    // The veil goes before the input is made read-only, so each obstacle is tested by itself.
    discard(veil);
    input->setEditable(false);
    type("z");
    EXPECT_EQ(input->text(), "x");
    EXPECT_EQ(calls, 1);
}

TEST_F(Controls, ARadioGroupHasOneSelectionAndReportsOnlyChanges) {
    const auto group = make<RadioGroup>();
    const auto yes = stage().add<RadioButton>(group, "Si");
    auto no = stage().add<RadioButton>(group, "No");
    no->setY(50);
    // Selected before the handler is connected, so this change is not counted.
    yes->select();
    group->changed.connect(listener, count);

    tapText("No");
    tapText("No");
    yes->setEnabled(false);
    tapText("Si");
    EXPECT_TRUE(no->selected());
    EXPECT_FALSE(yes->selected());
    EXPECT_EQ(calls, 1);

    // Destroying the selected button must leave the group with no selection instead of a pointer
    // to it.
    discard(no);
    advance(kFrame);
    EXPECT_EQ(group->selection(), nullptr);
}

TEST_F(Controls, AComboBoxListLiesOverItsNeighboursAndTakesTheirTaps) {
    const auto box = stage().add<ComboBox>(std::vector<std::string>{"uno", "due", "tre"});
    const auto beneath = stage().add<Button>();
    // Added after the box and placed where its list opens, this button would take the tap if the
    // list did not lie above it.
    beneath->moveTo(0, 30);
    beneath->setSize(100, 100);
    beneath->onTap(listener, [] { ADD_FAILURE(); });
    box->changed.connect(listener, count);

    choose(*box, 1);
    EXPECT_EQ(box->text(), "due");
    // Three entries have the indexes 0 to 2, so 3 is ignored: the selection stays and no change is
    // reported.
    box->setSelectedIndex(3);
    EXPECT_EQ(box->selectedIndex(), 1);
    EXPECT_EQ(calls, 1);
}

TEST_F(Controls, AHandlerMayDestroyItsOwnControl) {
    const Callback destroy = [this] {
        stage().removeChildren();
        ++calls;
    };
    stage().add<Button>("Via")->onTap(listener, destroy);
    tapText("Via");

    for (const auto signal : {&TextInput::changed, &TextInput::entered}) {
        // Only a plain pointer is kept, so the test holds no reference that would keep the control
        // alive while its handler removes it.
        TextInput* input = stage().add<TextInput>().get();
        (input->*signal).connect(listener, destroy);
        input->focus();
        type("a\n");
    }

    stage().add<RadioButton>(make<RadioGroup>(), "Si");
    Control* radio = findControl("Si");
    radio->onTap(listener, destroy);
    tap(*radio);

    ComboBox* box = stage().add<ComboBox>(std::vector<std::string>{"uno", "due"}).get();
    box->changed.connect(listener, destroy);
    choose(*box, 1);
    advance(1s);
    // One call each from the button, the two input signals, the radio button and the combo box.
    EXPECT_EQ(calls, 5);
}

TEST_F(Controls, TheSpinnerRepaintsOnlyWhileItCanBeSeen) {
    const auto layer = stage().add<Sprite>();
    const auto spinner = layer->add<gifloading>();
    const auto turns = [this] {
        // The first call clears a request that is already pending, so the result covers just the
        // two seconds that follow.
        takeRepaintRequest();
        advance(2s);
        return takeRepaintRequest();
    };
    EXPECT_TRUE(turns());
    layer->setVisible(false);
    EXPECT_FALSE(turns());
    layer->setVisible(true);
    // A veil lets the spinner show through, so it must go on repainting.
    addVeil();
    EXPECT_TRUE(turns());

    const auto home = stage().add<Sprite>();
    // A picture as large as the stage covers the spinner completely, and turning it would be
    // wasted work.
    home->add<Bitmap>(Image::builtIn("exit.png").scaled(720, 1280));
    EXPECT_FALSE(turns());
    home->setVisible(false);
    EXPECT_TRUE(turns());

    layer->removeFromParent();
    const int frame = spinner->frame();
    advance(2s);
    // Off the stage the spinner stands still, even though the test still holds it.
    EXPECT_EQ(spinner->frame(), frame);
}

} // namespace
} // namespace briscola::test
