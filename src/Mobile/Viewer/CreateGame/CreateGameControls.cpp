/*
 * Builds the form for creating a game, row by row, and keeps its choices consistent. The
 * constructor places the controls at a running row position, connects the choices that affect
 * others, and ends with refreshGloves, which applies the rules for the first time. From then on
 * each relevant change goes through _applyRules, which combines the form's enabled state with the
 * chosen mode and type and with the player's points and gloves. Creating a game and asking for the
 * glove shop are only signalled to the owner.
 */
#include "Mobile/Viewer/CreateGame/CreateGameControls.h"

#include "Media/Img_Man.h"
#include "Platform/Controls/Button.h"
#include "Utils/PubSettings.h"
#include "Utils/Tooltip.h"
#include "common/Text.h"

namespace briscola {

namespace {

constexpr double kMargin = 10;
constexpr double kRowHeight = 38;
constexpr double kFieldLeft = 160;
constexpr double kFieldWidth = 200;
constexpr double kRadioWidth = 60;
// Just right of the two radio buttons: 160 + 2 * 60 + 10 = 290.
constexpr double kExtrasLeft = kFieldLeft + 2 * kRadioWidth + kMargin;
constexpr double kLineWidth = 440;
constexpr double kGloveSide = 28;
constexpr int kPasswordLength = 4;

/// Passwords and the glove shop are for players who have proved themselves.
bool isExperienced() {
    // Exactly 1100 points is enough.
    return toReal(pubSettings().mieiPunti) >= 1100;
}

} // namespace

template <class T, class... Arguments>
Ptr<T> CreateGameControls::_put(double x, double width, Arguments&&... arguments) {
    auto control = add<T>(std::forward<Arguments>(arguments)...);
    control->setWidth(width);
    // Uses the current row without moving on, so several controls can share a line; _rowTop has to
    // be advanced before a new line begins.
    control->moveTo(x, _rowTop);
    return control;
}

CreateGameControls::CreateGameControls() {
    using Texts = localization;
    _mettiRiga(Texts::L_NomePart);
    _name = _put<TextInput>(kFieldLeft, kFieldWidth);
    // The name is shown here but cannot be typed over.
    _name->setEditable(false);
    _mettiRiga(Texts::L_Tipologia_di_Partita);
    _type = _put<ComboBox>(kFieldLeft, kFieldWidth, std::vector<std::string>{"1v1", "2v2"});
    _mettiRiga(Texts::L_Modalita);
    _mode =
        _put<ComboBox>(kFieldLeft, kFieldWidth, std::vector{Texts::L_Partitaveloce, Texts::L_2_su_3, Texts::L_3_su_5});
    _buongioco = _mettiSiNo(Texts::L_Buongioco);
    _parlata = _mettiSiNo(Texts::L_Parlata);
    _mettiPassword();
    _mettiGuanto();

    _rowTop += kRowHeight;
    _create = _put<Button>(kFieldLeft, kFieldWidth, Texts::L_CreaPartitaSpace, Button::Emphasis::Primary);
    _create->onTap(*this, [this] { createTapped.notify(); });
    Tooltip::RegistraTooltip(*_create, "Fai click qui per creare una nuova partita ed iniziare subito a giocare!");
    _rowTop += kRowHeight;
    _message = _put<Label>(kMargin, kLineWidth, Texts::L_InserPswd);

    // Connected only after all controls exist, since _applyRules touches every row. The glove and
    // "buongioco" groups are not listened to: no other control depends on them, and _applyRules
    // may itself change them.
    for (Signal<>* changed : {&_type->changed, &_mode->changed, &_password.group->changed})
        changed->connect(*this, [this] { _applyRules(); });
    refreshGloves();
}

std::optional<std::string> CreateGameControls::password() const {
    // With "yes" chosen and nothing typed the result is an empty string, which differs from having
    // no password at all.
    return _password.yes->selected() ? std::optional(_passwordInput->text()) : std::nullopt;
}

void CreateGameControls::setEnabled(bool enabled) {
    // Remembered rather than applied directly, so that enabling the form does not open choices
    // that the rules forbid.
    _enabled = enabled;
    _applyRules();
}

void CreateGameControls::refreshGloves() {
    const std::string count = std::to_string(pubSettings().numgloves);
    _gloveCount->setText(count + " rimanenti");
    Tooltip::RegistraTooltip(
        *_glovePicture, isExperienced()
                            ? "Ti sono rimasti " + count + " Guanti di sfida. Fai click qui per ottenere altri Guanti!"
                            : "Devi aver raggiunto almeno 1100 punti per poter acquistare guanti di sfida");
    // The number of gloves may have reached zero or risen above it, which decides whether the
    // glove can be chosen.
    _applyRules();
}

void CreateGameControls::askForPassword() {
    _message->setVisible(true);
    // The field is enabled before it is given the focus.
    setEnabled(true);
    _passwordInput->focus();
}

void CreateGameControls::YesNo::setEnabled(bool enabled) const {
    yes->setEnabled(enabled);
    no->setEnabled(enabled);
}

void CreateGameControls::_mettiRiga(const std::string& caption) {
    _rowTop += kRowHeight;
    _put<Label>(kMargin, kFieldLeft - kMargin, caption);
}

CreateGameControls::YesNo CreateGameControls::_mettiSiNo(const std::string& caption) {
    _mettiRiga(caption);
    // Each question has a group of its own, so an answer in one row does not clear another.
    const auto group = make<RadioGroup>();
    // Braces evaluate from left to right, so "yes" is added before "no".
    YesNo choice{group, _put<RadioButton>(kFieldLeft, kRadioWidth, group, localization::L_Si),
                 _put<RadioButton>(kFieldLeft + kRadioWidth, kRadioWidth, group, localization::L_No)};
    choice.no->select();
    return choice;
}

void CreateGameControls::_mettiPassword() {
    _password = _mettiSiNo(localization::L_Pwd);
    if (!isExperienced())
        Tooltip::RegistraTooltip(*_password.yes,
                                 "Devi aver raggiunto almeno 1100 punti per poter accedere alle partite con password");
    // The width is 160 + 200 - 290 = 70, which ends the field at 360, flush with the boxes above.
    _passwordInput = _put<TextInput>(kExtrasLeft, kFieldLeft + kFieldWidth - kExtrasLeft);
    _passwordInput->setMaxChars(kPasswordLength);
    _passwordInput->setRestrict("a-z0-9");
    // The warning takes a line of its own, which the next _mettiRiga moves past.
    _rowTop += kRowHeight;
    _passwordWarning = _put<Label>(kMargin, kLineWidth, localization::L_AttenzionePswd);
}

void CreateGameControls::_mettiGuanto() {
    _glove = _mettiSiNo("Guanto di Sfida!");
    Tooltip::RegistraTooltip(*_glove.yes,
                             "Giocando il guanto di sfida, i punti classifica in palio saranno 4 invece di 2");
    _glovePicture = add<Bitmap>(Img_Man::fit(Img_Man::get_boxe_glove(true)->image(), kGloveSide));
    _glovePicture->moveTo(kExtrasLeft, _rowTop);
    _gloveCount = _put<Label>(kExtrasLeft + kGloveSide + kMargin, 2 * kRadioWidth);

    const auto askForShop = [this] {
        // Checked at the tap, not when the form is built, so points gained meanwhile count.
        if (isExperienced())
            gloveShopAsked.notify();
    };
    _glovePicture->onTap(*this, askForShop);
    _gloveCount->onTap(*this, askForShop);
}

void CreateGameControls::_applyRules() {
    const bool severalHands = winScore() > 1;
    const bool hasGloves = pubSettings().numgloves > 0;
    // An answer that is no longer allowed is set back to "no" before its row is disabled;
    // otherwise a forbidden "yes" would stay selected where the player cannot change it.
    if (!severalHands)
        _buongioco.no->select();
    if (!hasGloves)
        _glove.no->select();

    for (Control* control :
         std::initializer_list<Control*>{_type.get(), _mode.get(), _passwordInput.get(), _create.get()})
        control->setEnabled(_enabled);
    // Both conditions must hold: the form is enabled and the choice makes sense for this game and
    // player.
    _buongioco.setEnabled(_enabled && severalHands);
    _parlata.setEnabled(_enabled && _isPairs());
    _password.setEnabled(_enabled && isExperienced());
    _glove.setEnabled(_enabled && hasGloves);
    // Field and warning follow the answer alone, so they stay visible while the form is disabled.
    _passwordInput->setVisible(_password.yes->selected());
    _passwordWarning->setVisible(_password.yes->selected());
}

} // namespace briscola
