#pragma once

#include <string>
#include <string_view>

namespace briscola {

/// The texts of the phone screens, in UTF-8. Read them from functions only, never from the initialiser of a global.
class MobLocalization {
public:
    static constexpr std::string_view En = "en";

    /// "It" or "En", after the table constructed; empty before.
    static std::string language;

    static std::string L_GIOCA_1v1;
    static std::string L_GIOCA_2v2;
    static std::string L_PClass;
    static std::string L_CHECK_NET;
    static std::string L_USER_LOGIN;
    static std::string L_IN_ATTESA_AVV;
    static std::string L_TORNA_AL_MENU;
    static std::string L_DesideriAbbApp;
    static std::string L_RIPROVA;
    static std::string L_VUOI_PUBBLICARE;
    static std::string L_INFO_GAME;
    static std::string L_AVV_PUNTEGGIO;
    static std::string L_MIO_PUNTEGGIO;
    static std::string L_TIPO_PARTITA;
    static std::string L_SUPERATA_INATTIVITA;
    static std::string L_GIOCA_SUBITO;
    static std::string L_OPZIONI_PARTITA;
    static std::string L_GUANTI_DISPONIBILI;
    static std::string L_PARTITA_DA;
    static std::string L_OTTIENI_GRATIS_GUANTO;
    static std::string L_COMPLIMENTI_REWARD;
    static std::string L_LOGIN_ERR_RETRY;
    static std::string L_NON_CI_SONO_VIDEO;
    static std::string L_GUANTI_NON_DISP;
    static std::string L_LOGIN_GHOST;
    static std::string L_LOGIN_GHOST_INFO;
    static std::string L_LOGINIOSFB;
    static std::string L_RET_INFO_USER;
    static std::string L_RET_INFO_USER_DONE;
    static std::string L_RET_INFO_USER_DONE_2;
    static std::string L_RET_INFO_USER_SERVER;
    static std::string L_RET_INFO_USER_SERVER_DONE;
    static std::string L_RET_INFO_USER_DONE_MISSING;
    static std::string L_RET_INFO_USER_DONE_WRONG;
    static std::string L_RET_INFO_USER_DONE_ERROR;
    static std::string L_NUM_ABB_GHOST_DAY_SUP;
    static std::string L_RET_PIC_USER;
    static std::string L_RET_PIC_USER_DONE;
    static std::string L_RET_PIC_USER_ERROR;
    static std::string L_CAMPIONATO;
    static std::string L_ISCIRVITI;
    static std::string L_PARTITE_GIOCATE;
    static std::string L_ATTENDI_CARICAMENTO_CAMP;
    static std::string L_RECUPERO_INFO_CAMP;
    static std::string L_ENTRA_CAMP;
    static std::string L_RISULTATI_CAMP;
    static std::string L_REGOLAMENTO_CAMP;
    static std::string L_INFO_CAMP_CHIUSO;
    static std::string L_PARTITA_COMPLETA_VUOI_USCIRE;
    static std::string L_INFO_LIMITE_GAMES;
    static std::string L_CLASSIFICA_CAMP_INFO;
    static std::string L_CLASS_PARZIALE;
    static std::string L_CALCOLO_CLASS_ULTIMO_CAMP;
    static std::string L_TORNA_AL_MENU_CAMP;
    static std::string L_CLASSIFICA_FINALE;

    // These hold the game's name, a limit or an address of the server, so they are empty until start-up has constructed
    // a table. `L_MSG_GDPR` and `L_NETWORK_MISSING` are HTML.
    static std::string L_MSG_GDPR;
    static std::string L_COLLEGATI_CON_FB;
    static std::string L_NETWORK_MISSING;
    static std::string L_GIOCO_INFO_GIOCATORE;
    static std::string L_FACEBOOK_REQUIRED;
    static std::string L_UPGRADE_APP;
    static std::string L_REVIEW_APP;
    static std::string L_INFO_CAMP;

    /// `haystack` with `newval` in place of the first "%S<needle>%S".
    static std::string ReplacePlaceolderLocalization(std::string_view needle, std::string_view newval,
                                                     std::string haystack);

protected:
    MobLocalization();
};

/// Keeps the Italian texts. Constructed once at every start.
struct MobLoc_It : MobLocalization {
    MobLoc_It();
};

struct MobLoc_En : MobLocalization {
    MobLoc_En();
};

} // namespace briscola
