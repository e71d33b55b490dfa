#pragma once

#include "Platform/Display/Bitmap.h"

/// The compiled-in pictures, and how they are fitted into a box without ever being enlarged.
namespace briscola::Img_Man {

/// The getter of one picture: `Img_Man::get_exit(false)`. Its shared bitmap belongs to its name, so a copy of a getter
/// hands out the same one; pass getters by reference all the same.
struct Picture {
    std::string_view name;
    std::string_view file;

    /// The first call, and every call with `singleton`, gives the getter's one shared bitmap, which stands in one place
    /// at a time. Any other call gives a new bitmap over the same pixels.
    Ptr<Bitmap> operator()(bool singleton) const;
};

inline constexpr Picture get_splash_bg{"get_splash_bg", "sfondoBig.png"};
inline constexpr Picture get_game_banner{"get_game_banner", "banner.png"};
inline constexpr Picture get_fb_login{"get_fb_login", "fb_login.png"};
inline constexpr Picture get_fb_login_ghost{"get_fb_login_ghost", "ghost_login.png"};
inline constexpr Picture get_fb_logo_72{"get_fb_logo_72", "fb_login.png"};
inline constexpr Picture get1v1{"get1v1", "_1v1_new.png"};
inline constexpr Picture get2v2{"get2v2", "_2v2_new.png"};
inline constexpr Picture get_classifica{"get_classifica", "classifica.png"};
inline constexpr Picture get_podium{"get_podium", "podium.png"};
inline constexpr Picture get_boxe_glove{"get_boxe_glove", "boxe_glove.png"};
inline constexpr Picture get_exit{"get_exit", "exit.png"};
inline constexpr Picture get_reload{"get_reload", "reload.png"};
inline constexpr Picture get_info{"get_info", "info.png"};
inline constexpr Picture get_coppagold{"get_coppagold", "coppa_gold.png"};
inline constexpr Picture get_coppasilver{"get_coppasilver", "coppa_silver.png"};
inline constexpr Picture get_coppabronze{"get_coppabronze", "coppa_bronze.png"};
inline constexpr Picture get_ultima_presa{"get_ultima_presa", "presa.png"};
inline constexpr Picture get_send_chat{"get_send_chat", "bubble.png"};
inline constexpr Picture get_suonoOn{"get_suonoOn", "soundon.png"};
inline constexpr Picture get_suonoOff{"get_suonoOff", "soundoff.png"};
inline constexpr Picture get_wait_users{"get_wait_users", "sfida_amici.png"};
inline constexpr Picture get_chiudi{"get_chiudi", "close.png"};
inline constexpr Picture get_alloro{"get_alloro", "alloro.png"};
inline constexpr Picture get_secondo{"get_secondo", "secondo.png"};
inline constexpr Picture get_home{"get_home", "home.png"};
inline constexpr Picture get_sample_napoletane{"get_sample_napoletane", "sample_napoletane.png"};
inline constexpr Picture get_sample_piacentine{"get_sample_piacentine", "sample_piacentine.png"};
inline constexpr Picture get_teaser{"get_teaser", "teaser.png"};

/// The felt, tiled over the whole stage: one shared bitmap for each stage size.
Ptr<Bitmap> get_table_bg(bool singleton);

/// The ratio that fits the larger side into `limit`; never above 1.
double getRatioResizeImg(double limit, double width, double height);

/// `picture` itself for a ratio of 1, otherwise a new bitmap. No side gets smaller than one pixel.
Ptr<Bitmap> resize(const Ptr<Bitmap>& picture, double ratio);

/// `resize` by `getRatioResizeImg`.
Ptr<Bitmap> fit(const Ptr<Bitmap>& picture, double limit);
Image fit(const Image& image, double limit);

} // namespace briscola::Img_Man
