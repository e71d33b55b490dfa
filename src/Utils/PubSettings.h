#pragma once

#include "Locale/localization.h"
#include "Platform/Display/Sprite.h"

#include <limits>
#include <optional>
#include <string>

namespace briscola {

/// What the hosting page has to show in return for a free glove.
enum class VideoState {
    Unknown = 0,
    /// A video, or the cross-promotion.
    Ready = 1,
    Watched = 2,
    NoVideo = 3,
    Showing = 4,
    Rewarded = 5,
};

/// The signed-in player and the current game, and the drawing helpers that every screen shares.
struct PubSettings {
    static inline const std::string nomeGioco = "Briscola";
    static constexpr Color bgForms = 0x04A434;
    static constexpr Color borderForms = 0x000000;
    static inline const std::string textForms = "#FFFFFF";
    static constexpr int altezzaHeader = 70;
    static constexpr Color colorVediVoti = 0xFF9900;
    /// Under the base address: the picture of a player who has none.
    static inline const std::string picmisterx = "repository/img/utils/misterx.gif";

    std::string pid;
    std::string userIdName = localization::L_Sconosciuto;
    std::string userIdPic = localization::L_Sconosciuto;
    std::string userIdUrl = localization::L_Sconosciuto;
    /// Ladder points, as decimal text.
    std::string mieiPunti;
    int numgloves = 0;
    int numCredits = 0;
    /// The deck style: "N", "P" or "F".
    std::string tipomazzo;
    double sessionid = 0;
    /// The table's polling period in ms.
    int timerper = 0;
    std::string connname;
    /// Absent only in the web build, until the page has delivered it.
    std::optional<std::string> friendlist = "";
    /// Empty until a user record has been applied.
    std::string serveraddress;
    std::string numgamesmax_camp = "50";
    bool debugmode = false;
    Sprite* parentStage = nullptr;
    bool chatLocked = false;
    int starttab = 0;
    bool isUserXPRM_Subscr = true;

    // The current game, written by its table.
    double gid = std::numeric_limits<double>::quiet_NaN();
    int gtype = 0;
    std::string dburl;

    // Of the web build. The hosting page reports them (HostingPage.h), so on a phone they never change.
    bool isVideo = true;
    /// The page offers the cross-promotion of the sibling game in place of a video.
    bool isUsingXPRM = false;
    VideoState video_state = VideoState::Unknown;
    /// The user id that the page reported with its video.
    std::string sp_uid;
    static inline const std::string XPRMMsg =
        "Fai click sul link in basso per giocare gratis a Varenta e ottenere la ricompensa! <br>La ricompensà verrà "
        "accreditata solo se non sei già iscritto a Varenta";
    static inline const std::string XPRM_url = "https://example.org/varenta/?xprm=1";
    /// The path for which `navigateTourl` opens the page's coin purchase box.
    static inline const std::string kCoinsPath = "quorvalicoins/";

    /// Draws a rounded box with a vertical gradient in place of `target`'s drawing. Both ends of the gradient take
    /// `alpha`; a `lineWidth` of 0 draws no border.
    static void getBoxGrapchis(Sprite& target, double width, double height, double offsetX, double offsetY, Color top,
                               Color bottom, double alpha, double secondAlpha, double corner, Color lineColor = kBlack,
                               double lineWidth = 0);
    static Ptr<Sprite> createBox(double width, double height, double offsetX, double offsetY, Color top, Color bottom,
                                 double alpha, double secondAlpha, double corner, Color lineColor = kBlack,
                                 double lineWidth = 0);
    /// A frame of the `outer` colour, `inset` wide, around a gradient face.
    static Ptr<Sprite> createBoxCustom(double width, double height, double inset, Color outer, Color line,
                                       Color innerTop, Color innerBottom);
    /// A round close button, centred on its origin.
    static Ptr<Sprite> createClose(double ratio = 1, Color color = 0x00FF00);
    /// A green tint over the whole stage that takes every tap.
    static Ptr<Sprite> createVeil(double alpha = 0.15);

    /// To the hosting page if there is one, otherwise to the debug output.
    static void TrackAction(const std::string& name, const std::string& value);

    /// Asks the hosting page to show its video.
    static void SP_Show_Video();
    /// Has the hosting page post the player's id to `path` under the app's canvas page.
    static void navigateTourl(const std::string& path, bool newPage);
    /// Opens a new browser page. An address that is not http or https is not opened, and gives false.
    static bool navigateAbsTourl(const std::string& address);
};

PubSettings& pubSettings();

} // namespace briscola
