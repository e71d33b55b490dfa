#pragma once

#include "Mobile/Viewer/Campionato/Entity/Campionato.h"

/// The sentences that the championship screens put together from a championship's data.
namespace briscola::CampionatoTexts {

/// Of the championship home; `campionato` is null when none is running.
std::string _getInfoCamp(const Campionato* campionato);
/// HTML. With an hour of 0 it names no playing windows.
std::string rules(int firstHour, int secondHour);
/// "Termina Ven 12 Giu 2026 ore 22:00"; without the day when the end date cannot be read.
std::string _getStringaFine(const Campionato& campionato);
/// Why no game can start now, by the server's `notice` number; empty for an unknown one.
std::string closedWindow(int notice, int nextHour);

} // namespace briscola::CampionatoTexts
