/*
 * Picks, from what the screen shows, the next single action towards the home screen. The cases are
 * tried in order of precedence: a usable sign-in panel, then a button that closes something on
 * top, then the choice of how to sign in, and Back when nothing else fits. Each call takes one
 * such step and returns, so the caller has to repeat it until the home screen is reached.
 */
#include "WayHome.h"

#include "Locale/localization.h"
#include "Mobile/Localization/MobLocalization.h"
#include "Mobile/MobUtils/MobSettings.h"
#include "Mobile/Viewer/LightBox.h"
#include "Mobile/Viewer/Start/SignInChoice.h"
#include "Platform/Controls/TextInput.h"
#include "support/device/SignIn.h"

namespace briscola::simulation {

namespace {

using test::App;

bool canTap(const Ptr<ButtonOption>& button) {
    return button && button->shown() && App::reachable(*button);
}

bool asksToLeaveTheTable(const LightBox& dialog) {
    for (const auto& question : {localization::L_DesideriAbb, MobLocalization::L_PARTITA_COMPLETA_VUOI_USCIRE}) {
        const TextField* text = App::findText(question);
        // The text must sit two levels below this very dialog, so the same question in another
        // dialog does not count.
        if (text && text->parent()->parent() == &dialog)
            return true;
    }
    return false;
}

/// The button that closes what lies on top; of Yes and No, Yes only to leave a table.
const DisplayObject* closingButton() {
    for (const auto& label : {localization::L_TornaAGiocare, localization::L_Chiudi}) {
        if (const TextField* text = App::findText(label); text && App::reachable(*text->parent()))
            return text->parent();
    }
    // Dialogs come bottom first, but a covered button fails canTap, so a dialog hidden beneath
    // another is passed over.
    for (const LightBox* dialog : App::shown<LightBox>()) {
        if (canTap(dialog->btnCancel) && !asksToLeaveTheTable(*dialog))
            return dialog->btnCancel.get();
        // Reached when Cancel is missing or covered, or when the question is about leaving the
        // table.
        if (canTap(dialog->btnConferma))
            return dialog->btnConferma.get();
    }
    return nullptr;
}

} // namespace

bool isHome() {
    return App::atHome() && App::screen() == E_TAB::E_MAIN && !mobSettings().gameRunning;
}

void stepHomewards(Scene& scene) {
    App& app = scene.app;
    scene.note(screenText());
    // A name that the server has refused cannot be rubbed out by typing, so that panel is cancelled.
    if (test::signInPanelShown() && !App::shows("non è valido")) {
        scene.note("signs in");
        // Shown objects come bottom first, so the last input is the topmost.
        app.tap(*App::shown<TextInput>().back());
        app.type("Anna\n");
    } else if (const DisplayObject* answer = closingButton()) {
        scene.note("closes what lies on top");
        app.tap(*answer);
    } else if (!test::signInPanelShown() && !App::shown<SignInChoice>().empty()) {
        scene.note("chooses how to sign in");
        scene.dice.oneIn(2) ? app.tapAccountButton() : app.tapGuestButton();
    } else {
        scene.note("presses Back");
        app.pressBack();
    }
}

} // namespace briscola::simulation
