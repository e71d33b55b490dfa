#include "Mobile/Localization/MobLocalization.h"

#include "Mobile/MobUtils/MobSettingsConfig.h"
#include "Utils/PubSettings.h"
#include "common/Text.h"

namespace briscola {
namespace {

std::string link(std::string_view address, const std::string& label) {
    return "<b><u><a href=\"" + escapeHtml(address) + "\">" + label + "</a></u></b>";
}

} // namespace

std::string MobLocalization::language;

std::string MobLocalization::L_GIOCA_1v1 = "Gioca 1v1";
std::string MobLocalization::L_GIOCA_2v2 = "Gioca 2v2";
std::string MobLocalization::L_PClass = "P.Class";
std::string MobLocalization::L_CHECK_NET = "Verifica connessione di rete";
std::string MobLocalization::L_USER_LOGIN = "Accesso account utente";
std::string MobLocalization::L_IN_ATTESA_AVV = "In attesa di avversari";
std::string MobLocalization::L_TORNA_AL_MENU = "Torna al menù principale";
std::string MobLocalization::L_DesideriAbbApp = "Vuoi uscire dall'applicazione?";
std::string MobLocalization::L_RIPROVA = "Riprova";
std::string MobLocalization::L_VUOI_PUBBLICARE = "Vuoi pubblicare la tua vittoria?";
std::string MobLocalization::L_INFO_GAME = "Info Partita";
std::string MobLocalization::L_AVV_PUNTEGGIO = "Punteggio avversario";
std::string MobLocalization::L_MIO_PUNTEGGIO = "Mio punteggio";
std::string MobLocalization::L_TIPO_PARTITA = "Vittoria";
std::string MobLocalization::L_SUPERATA_INATTIVITA = "Hai superato il tempo massimo di inattività, torna al menù";
std::string MobLocalization::L_GIOCA_SUBITO = "Gioca Subito";
std::string MobLocalization::L_OPZIONI_PARTITA = "Opzioni Partita";
std::string MobLocalization::L_GUANTI_DISPONIBILI = "Guanti disponibili";
std::string MobLocalization::L_PARTITA_DA = "Partita da";
std::string MobLocalization::L_OTTIENI_GRATIS_GUANTO =
    "Ottieni gratis un guanto guardando un breve video promozionale!";
std::string MobLocalization::L_COMPLIMENTI_REWARD = "Complimenti, hai ricevuto la ricompensa";
std::string MobLocalization::L_LOGIN_ERR_RETRY = "Errore di login, per favore riprova";
std::string MobLocalization::L_NON_CI_SONO_VIDEO = "Non ci sono video";
std::string MobLocalization::L_GUANTI_NON_DISP = "Nessun guanto disponibile";
std::string MobLocalization::L_LOGIN_GHOST = "oppure";
std::string MobLocalization::L_LOGIN_GHOST_INFO =
    "Collegati con il tuo account Facebook per accumulare punti e scalare le classifiche e partecipare ai campionati!";
std::string MobLocalization::L_LOGINIOSFB = "Accedi con Facebook";
std::string MobLocalization::L_RET_INFO_USER = "Recupero info utente";
std::string MobLocalization::L_RET_INFO_USER_DONE = "Info utente ricevute";
std::string MobLocalization::L_RET_INFO_USER_DONE_2 = "Info utente completato";
std::string MobLocalization::L_RET_INFO_USER_SERVER = "Connessione al server di gioco";
std::string MobLocalization::L_RET_INFO_USER_SERVER_DONE = "Connesso al server di gioco";
std::string MobLocalization::L_RET_INFO_USER_DONE_MISSING = "Info utente mancanti";
std::string MobLocalization::L_RET_INFO_USER_DONE_WRONG = "Info utente non valide";
std::string MobLocalization::L_RET_INFO_USER_DONE_ERROR = "Errore nel recupero delle info utente";
std::string MobLocalization::L_NUM_ABB_GHOST_DAY_SUP =
    "Per oggi hai superato il limite con utente anonimo di partite abbandonate o giocate con timer. Riprova domani "
    "oppure connettiti con Facebook";
std::string MobLocalization::L_RET_PIC_USER = "Recupero foto utente";
std::string MobLocalization::L_RET_PIC_USER_DONE = "Foto utente ricevuta";
std::string MobLocalization::L_RET_PIC_USER_ERROR = "Errore nel recupero della foto utente";
std::string MobLocalization::L_CAMPIONATO = "Campionato";
std::string MobLocalization::L_ISCIRVITI = "Iscriviti";
std::string MobLocalization::L_PARTITE_GIOCATE = "Partite Giocate";
std::string MobLocalization::L_ATTENDI_CARICAMENTO_CAMP = "Attendi caricamento campionato...";
std::string MobLocalization::L_RECUPERO_INFO_CAMP = "Recupero info campionato in corso...";
std::string MobLocalization::L_ENTRA_CAMP = "Entra";
std::string MobLocalization::L_RISULTATI_CAMP = "Risultati";
std::string MobLocalization::L_REGOLAMENTO_CAMP = "Regolamento";
std::string MobLocalization::L_INFO_CAMP_CHIUSO = "Il campionato è chiuso, torna nella prossima fascia oraria";
std::string MobLocalization::L_PARTITA_COMPLETA_VUOI_USCIRE =
    "E' entrato un avversario, se abbandoni ora perderai la partita";
std::string MobLocalization::L_INFO_LIMITE_GAMES = "Hai raggiunto il limite massimo di partite per questo campionato";
std::string MobLocalization::L_CLASSIFICA_CAMP_INFO =
    "Ecco la classifica del campionato appena concluso! Torna lunedì per il prossimo campionato";
std::string MobLocalization::L_CLASS_PARZIALE = "Classifica parziale";
std::string MobLocalization::L_CALCOLO_CLASS_ULTIMO_CAMP =
    "E' in corso il calcolo della classifica dell'ultimo campionato";
std::string MobLocalization::L_TORNA_AL_MENU_CAMP = "Torna al menù Campionato";
std::string MobLocalization::L_CLASSIFICA_FINALE = "Classifica finale";

std::string MobLocalization::L_MSG_GDPR;
std::string MobLocalization::L_COLLEGATI_CON_FB;
std::string MobLocalization::L_NETWORK_MISSING;
std::string MobLocalization::L_GIOCO_INFO_GIOCATORE;
std::string MobLocalization::L_FACEBOOK_REQUIRED;
std::string MobLocalization::L_UPGRADE_APP;
std::string MobLocalization::L_REVIEW_APP;
std::string MobLocalization::L_INFO_CAMP;

MobLocalization::MobLocalization() {
    const std::string& game = PubSettings::nomeGioco;
    const std::string& gameLimit = pubSettings().numgamesmax_camp;
    const std::string& server = MobSettingsConfig::serverAddress();

    L_MSG_GDPR = "Gentile Utente, ti chiediamo di prendere visione dei Termini di Servizio e dell'Informativa sulla "
                 "Privacy.<br><br>" +
                 link(server + "terms", "Termini di Servizio") + "<br><br>" +
                 link(server + "privacy", "Informativa sulla Privacy") +
                 "<br><br>Facendo click su 'Vai al Gioco', i Termini di Servizio e l'Informativa sulla Privacy si "
                 "intendono accettati e visionati.";
    L_COLLEGATI_CON_FB = "Collegati con Facebook per giocare subito! " + game +
                         " non pubblicherà mai nulla a tuo nome senza il tuo esplicito consenso";
    L_NETWORK_MISSING = "<b>Errore di rete</b> <br> " + game +
                        " richiede una connessione di rete funzionante. Per favore controlla le impostazioni di "
                        "connessione del tuo dispositivo e riprova";
    L_GIOCO_INFO_GIOCATORE = "Collegandoti con Facebook, ci permetterai di accedere ai dati pubblici del tuo profilo, "
                             "come nome cognome e foto del profilo. Questi dati saranno usati da " +
                             game +
                             " per constentirti l'accesso alle partite pubbliche. Nessun altro utilizzo di tali dati "
                             "verrà da noi effettuato, né verranno in alcun modo ceduti al di fuori dell'applicazione";
    L_FACEBOOK_REQUIRED = game + " richiede un account Facebook per poter giocare. Sembra che il tuo dispositivo non "
                                 "supporti il login con Facebook";
    L_UPGRADE_APP = "Una nuova versione di " + game +
                    " è disponibile nello store. Fai click per procedere subito all'aggiornamento!";
    L_REVIEW_APP = "Ti piace " + game + "? Allora aiutaci a diffonderla, dacci una recensione!";
    L_INFO_CAMP = "In ogni campionato puoi giocare al massimo " + gameLimit + " partite";
}

std::string MobLocalization::ReplacePlaceolderLocalization(std::string_view needle, std::string_view newval,
                                                           std::string haystack) {
    const std::string placeholder = "%S" + std::string(needle) + "%S";
    if (const auto at = haystack.find(placeholder); at != std::string::npos)
        haystack.replace(at, placeholder.size(), newval);
    return haystack;
}

MobLoc_It::MobLoc_It() {
    language = "It";
}

MobLoc_En::MobLoc_En() {
    language = "En";
    L_GIOCA_1v1 = "Play 1v1";
    L_GIOCA_2v2 = "Play 2v2";
}

} // namespace briscola
