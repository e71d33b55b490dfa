#pragma once

#include "Mobile/MobUtils/Quorvali_TextField.h"
#include "Platform/Controls/Button.h"
#include "Platform/Display/Bitmap.h"
#include "Platform/Display/Sprite.h"

namespace briscola {

/// The start screen's two ways in, with an account or as a guest. Its parts keep the sizes that they were built with.
class SignInChoice : public Sprite {
public:
    explicit SignInChoice(int fontSize);

    /// At most one of these two comes, once.
    Signal<> accountChosen;
    Signal<> guestChosen;
    Signal<> infoAsked;

    /// A sign-in is under way: only the "?" button still answers.
    void lock() { _locked = true; }
    void _posizionaBottoniLogin(double bannerBottom);
    double bottom() const { return btnLoginGhost->bounds().bottom(); }

private:
    Ptr<Bitmap> _mettiBottone(const Ptr<Bitmap>& picture, Signal<>& chosen);
    Ptr<Quorvali_TextField> _mettiTesto(const std::string& html, double height, int fontSize);

    bool _locked = false;
    Ptr<Bitmap> btnLogin;
    Ptr<Quorvali_TextField> txtLogin;
    Ptr<Button> btnMoreInfoLogin;
    Ptr<Quorvali_TextField> txtLoginGhost;
    Ptr<Bitmap> btnLoginGhost;
};

} // namespace briscola
