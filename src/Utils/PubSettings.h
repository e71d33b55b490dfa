#pragma once

#include "Locale/localization.h"
#include "Platform/Display/Sprite.h"

#include <limits>
#include <optional>
#include <string>

namespace briscola {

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

    static void TrackAction(const std::string& name, const std::string& value);
};

PubSettings& pubSettings();

} // namespace briscola
