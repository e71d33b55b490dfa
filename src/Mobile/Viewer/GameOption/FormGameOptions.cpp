/*
 * Builds the options screen for a quick match and hands the choices to MobMain::giocaSubito when
 * the play button is released. OrientationChange throws away the children and builds them again
 * from an OptionsLayout, while the choices live outside the widgets: length and glove in members,
 * the deck in pubSettings. The _metti methods create the widgets, and the _scegli and _mostra
 * methods write the state into them, so each part is created before its state is shown. The
 * constructor builds the screen once, which show relies on, as it writes to those widgets at once.
 */
#include "Mobile/Viewer/GameOption/FormGameOptions.h"

#include "Media/Img_Man.h"
#include "Mobile/Localization/MobLocalization.h"
#include "Mobile/MobUtils/MobSettings.h"
#include "Mobile/Viewer/Home/MobMain.h"
#include "Platform/Runtime.h"
#include "Utils/Palette.h"
#include "Utils/PubSettings.h"
#include "Utils/ServerRequest.h"
#include "Utils/Utils.h"
#include "common/Rules.h"
#include "common/Text.h"

#include <algorithm>

namespace briscola {

namespace {

using Row = OptionsLayout::Row;
using Column = OptionsLayout::Column;

constexpr Color kBackgroundTop = 0x0B6B38;
constexpr Color kBackgroundBottom = 0x04391F;
constexpr Color kPlayTop = 0xFFD95A;
constexpr Color kPlayBottom = 0xEE9A16;
constexpr Color kPlayInk = 0x4A1F06;
constexpr Color kBadgeRed = 0xFF0000;
constexpr double kBoxAlpha = 0.25;
constexpr double kPressedAlpha = 0.5;
constexpr double kCorner = 28;
constexpr double kExitMargin = 20;
constexpr double kOnlineMargin = 8;
constexpr double kBadgeRadius = 14;

bool hasGloves() {
    return pubSettings().numgloves > 0;
}

Ptr<Sprite> createBadge() {
    auto badge = make<Sprite>();
    badge->drawCircle({}, kBadgeRadius, {Fill{kBadgeRed}, Stroke{2, kWhite}});
    const auto text = badge->add<Quorvali_TextField>(2 * kBadgeRadius, 2 * kBadgeRadius, 16);
    text->setText("+1");
    text->moveTo(-kBadgeRadius, -text->textHeight() / 2);
    badge->setMouseEnabled(false);
    return badge;
}

} // namespace

FormGameOptions::FormGameOptions(MobMain& mobMain) : _mobMain(mobMain) {
    OrientationChange();
}

void FormGameOptions::show(int tipopartita) {
    _tipopartita = tipopartita;
    mobSettings().tab_selected = E_TAB::E_OPZIONI_PARTITA;
    // Asks for a stake on each opening, whatever was chosen last time; _scegliGuanto drops it if
    // there are no gloves.
    _scegliGuanto(true);
    _muoviGiocatoriOnline();
    if (isGameType(tipopartita))
        _txtTitolo->setText(MobLocalization::L_OPZIONI_PARTITA + (tipopartita == 1 ? " 1v1" : " 2v2"));
    setVisible(true);
}

void FormGameOptions::OrientationChange() {
    const MobSettings& app = mobSettings();
    const OptionsLayout layout(toInt(app.stageW), toInt(app.stageH));
    // The widget members still point to the old children until the calls below replace them, so
    // nothing may use them in between.
    removeChildren();
    PubSettings::getBoxGrapchis(*this, app.stageW, app.stageH, 0, 0, kBackgroundTop, kBackgroundBottom, 1, 1, 0);
    drawBox(layout.box, {.fill = Fill{kBlack, kBoxAlpha}}, kCorner);
    _mettiTitolo(layout);
    _mettiDurate(layout);
    _mettiMazzo(layout);
    _mettiGuanto(layout);
    _mettiGiocaSubito(layout.giocaSubito);
}

void FormGameOptions::_mettiTitolo(const OptionsLayout& layout) {
    const double width = mobSettings().stageW;
    const double height = layout.h_titolo;
    const auto bar =
        addChild(PubSettings::createBox(width, height, 0, 0, palette::kGreenTop, palette::kGreenBottom, 1, 1, 0));
    // The whole bar listens, but only the square in its left corner closes the screen. A bar 100
    // high gives a zone of 120, so a tap at x = 150 does nothing.
    bar->onTap(*this, [this, zone = height + kExitMargin](const PointerEvent& tap) {
        if (tap.local.x < zone && tap.local.y < zone)
            _mobMain.chiudiFormOpzioniGame(false);
    });

    const auto exit =
        bar->add<Bitmap>(Img_Man::fit(Img_Man::get_exit(true)->image(), height - OptionsLayout::_padding));
    exit->moveTo(kExitMargin, (height - exit->height()) / 2);
    exit->setHandCursor(true);

    // One line between the picture and its mirror image, so that a long title is set smaller and stays clear of it.
    const double margin = exit->bounds().right();
    _txtTitolo = bar->add<Quorvali_TextField>(width - 2 * margin, height, Utils::getFontSizeBig());
    _txtTitolo->setText(MobLocalization::L_OPZIONI_PARTITA);
    _txtTitolo->setSize(width - 2 * margin, _txtTitolo->textHeight());
    _txtTitolo->moveTo(margin, (height - _txtTitolo->textHeight()) / 2);
    _txtTitolo->setMouseEnabled(false);
}

void FormGameOptions::_mettiDurate(const OptionsLayout& layout) {
    const auto option = [&](Column column, const std::string& label, int winScore) {
        return _mettiOpzione(layout.option(Row::Length, column), label, [this, winScore] { _scegliDurata(winScore); });
    };
    _btnDurate = {option(Column::Left, localization::L_Veloce, E_VAR_WS::E_VELOCE),
                  option(Column::Middle, localization::L_2_su_3, E_VAR_WS::E_DUE_SU_TRE),
                  option(Column::Right, localization::L_3_su_5, E_VAR_WS::E_TRE_SU_CINQUE)};
    // Marks the kept choice on the new buttons, so it has to come after _btnDurate is filled.
    _scegliDurata(_punteggio.enum_);
}

void FormGameOptions::_mettiMazzo(const OptionsLayout& layout) {
    const Rect place = layout.option(Row::Deck, Column::Middle);
    _btnSceltaMazzo = _mettiOpzione(place, "", [this] { _cambiaMazzo(); });
    _txtTipoMAzzo = _mettiNota(layout, place, mobSettings().stageW <= 320 ? 16 : 24);
    // The text must be set first, as the next line centres it by its measured height.
    _mostraMazzo();
    _txtTipoMAzzo->setY(place.center().y - _txtTipoMAzzo->textHeight() / 2);
}

void FormGameOptions::_mettiGuanto(const OptionsLayout& layout) {
    const Rect place = layout.option(Row::Glove, Column::Middle);
    _btnGuantoSi = _mettiOpzione(place, "", [this] { _onGuantoClick(); });
    const double side = std::min(place.width, place.height) - OptionsLayout::_padding;
    _btnGuantoSi->setImg(make<Bitmap>(Img_Man::fit(Img_Man::get_boxe_glove(true)->image(), side)));
    _notificaGuanto = addChild(createBadge());
    _notificaGuanto->moveTo(place.right(), place.y);

    _txtGuantiDisp = _mettiNota(layout, place, Utils::getFontSizeShort());
    _txtPuntiVittoria = _mettiNota(layout, place, Utils::getFontSizeShort());
    // Writes to the button, the badge and both notes, so all four must exist by now. It also sets
    // the text whose height the next line needs to rest the note on the button's lower edge.
    _scegliGuanto(_btnGiuantoSiEnable);
    _txtPuntiVittoria->setY(place.bottom() - _txtPuntiVittoria->textHeight());
}

void FormGameOptions::_mettiGiocaSubito(const Rect& place) {
    _h_btn_giocaSubito = place.height;
    _btnGiocaSubito = addChild(
        PubSettings::createBox(place.width, place.height, 0, 0, kPlayTop, kPlayBottom, 1, 1, kCorner, kPlayInk, 3));
    _btnGiocaSubito->moveTo(place.x, place.y);
    _btnGiocaSubito->setHandCursor(true);
    _btnGiocaSubito->on(Pointer::Press, *this, [this] { _btnGiocaSubito->setAlpha(kPressedAlpha); });
    _btnGiocaSubito->on(Pointer::Leave, *this, [this] { _btnGiocaSubito->setAlpha(1); });
    _btnGiocaSubito->on(Pointer::Release, *this, [this] {
        // Restored before the call, so that the button is not left dim if the screen is hidden and
        // opened again.
        _btnGiocaSubito->setAlpha(1);
        _mobMain.giocaSubito(_tipopartita, _punteggio, _btnGiuantoSiEnable);
    });

    const auto addLine = [&](int fontSize) {
        auto line = _btnGiocaSubito->add<Quorvali_TextField>(place.width, place.height, fontSize, kPlayInk);
        line->setMouseEnabled(false);
        return line;
    };
    _txtGiocaSubito = addLine(Utils::getFontSizeBig());
    _txtGiocaSubito->setText(MobLocalization::L_GIOCA_SUBITO);
    _txtGiocOnline = addLine(Utils::getFontSizeShort());
    _muoviGiocatoriOnline();
}

Ptr<ButtonOption> FormGameOptions::_mettiOpzione(const Rect& place, const std::string& label, Callback onTap) {
    auto option = add<ButtonOption>(place.width, place.height, label, Utils::getFontSizeBig());
    option->moveTo(place.x, place.y);
    option->onTap(*this, std::move(onTap));
    return option;
}

/// A text field to the right of `option`, at its top and half as high.
Ptr<Quorvali_TextField> FormGameOptions::_mettiNota(const OptionsLayout& layout, const Rect& option, int fontSize) {
    const double left = option.right() + OptionsLayout::_padding;
    auto note = add<Quorvali_TextField>(layout.box.right() - left, option.height / 2, fontSize, kWhite, Align::Left);
    note->moveTo(left, option.y);
    note->setMouseEnabled(false);
    return note;
}

void FormGameOptions::_scegliDurata(int winScore) {
    _punteggio.enum_ = winScore;
    // Counts up from E_VELOCE in step with the buttons, which works as long as the three values
    // rise by one in the order of _btnDurate. The button whose score equals winScore is lit, the
    // others are dimmed.
    for (int score = E_VAR_WS::E_VELOCE; const auto& option : _btnDurate)
        option->setEnabled(score++ == winScore);
}

void FormGameOptions::_cambiaMazzo() {
    // A reference, so the change goes straight into the settings, where _mostraMazzo reads it. N
    // and P swap; another style stays as it is, and F is sent in its place. The screen shows the
    // deck without waiting for the server.
    std::string& style = pubSettings().tipomazzo;
    const bool regional = style == "N" || style == "P";
    if (regional)
        style = style == "N" ? "P" : "N";
    _mostraMazzo();
    ServerRequest::query("setUserDeck")
        .with("DECKTYPE", regional ? style : "F")
        .with("PLAYERID", pubSettings().pid)
        .sendAndForget();
}

void FormGameOptions::_mostraMazzo() {
    constexpr int kPictureMargin = 21;
    const std::string& style = pubSettings().tipomazzo;
    // Taken off first, so a style other than N or P leaves the button without a picture. For a
    // button of 303 by 117 the picture's side is 117 - 21 = 96.
    _btnSceltaMazzo->unsetImg();
    if (style == "N" || style == "P") {
        const auto& sample = style == "N" ? Img_Man::get_sample_napoletane : Img_Man::get_sample_piacentine;
        const int side = std::min(_btnSceltaMazzo->getwidth(), _btnSceltaMazzo->getheight()) - kPictureMargin;
        _btnSceltaMazzo->setImg(Img_Man::fit(sample(false), side));
    }
    _txtTipoMAzzo->setText(style == "N" ? localization::L_Napoletane : localization::L_Piacentine);
}

void FormGameOptions::_onGuantoClick() {
    // Without gloves a tap closes the screen with true if a video is available, and otherwise does
    // nothing.
    if (hasGloves())
        _scegliGuanto(!_btnGiuantoSiEnable);
    else if (_mobMain._isVideoDisponibile)
        _mobMain.chiudiFormOpzioniGame(true);
}

void FormGameOptions::_scegliGuanto(bool staked) {
    using Texts = MobLocalization;
    // The wish is cut down to what the player owns: with no gloves, true becomes false, and the
    // points text shows the stake without a glove. The badge follows the same test as the second
    // branch of _onGuantoClick, so it appears just when a tap would lead there.
    _btnGiuantoSiEnable = staked && hasGloves();
    _btnGuantoSi->setEnabled(_btnGiuantoSiEnable);
    _notificaGuanto->setVisible(!hasGloves() && _mobMain._isVideoDisponibile);
    _txtGuantiDisp->setText(hasGloves() ? std::to_string(pubSettings().numgloves) + " " + Texts::L_GUANTI_DISPONIBILI
                                        : Texts::L_GUANTI_NON_DISP);
    _txtPuntiVittoria->setText(Texts::L_PARTITA_DA + " " + std::to_string(stakeOf(_btnGiuantoSiEnable)) + " " +
                               localization::L_Punti);
}

/// The figure drifts by a few players between two of the home screen's polls.
void FormGameOptions::_muoviGiocatoriOnline() {
    constexpr int kLongestStep = 4;
    const double direction = std::round(randomUnit()) == 1 ? 1 : -1;
    const double step = std::round(randomUnit() * kLongestStep);
    std::string& figure = mobSettings().numGiocatoriOnline;
    // An empty figure stays empty, and its line stays blank. Otherwise 120 with a step of 3
    // downwards becomes 117, and 2 becomes 1 rather than -1. The result is written back to the
    // settings, so the next step starts from it.
    if (!figure.empty())
        figure = toText(std::max(toInt(toReal(figure)) + direction * step, 1.0));
    _txtGiocOnline->setText(figure.empty() ? "" : localization::L_GiocatoriOnLine + " " + figure);
    _posizionaTestiGiocaSubito();
}

void FormGameOptions::_posizionaTestiGiocaSubito() {
    const double lineTop = _h_btn_giocaSubito - kOnlineMargin - _txtGiocOnline->textHeight();
    _txtGiocOnline->setY(lineTop);
    // On a low button the label makes way for the line below it.
    _txtGiocaSubito->setSize(_txtGiocaSubito->width(), lineTop);
    const double labelHeight = _txtGiocaSubito->textHeight();
    _txtGiocaSubito->setY(std::min((_h_btn_giocaSubito - labelHeight) / 2, lineTop - labelHeight));
}

} // namespace briscola
