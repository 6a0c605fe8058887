#pragma once

#include <QStringList>

namespace qk::ui {

// Whether the command line asks for the diagnosis in the terminal ("--diagnose").
bool wantsDiagnosis(const QStringList& arguments);

// `QuenlorKelvane --diagnose`: runs every check of the diagnosis window on this system's network,
// players and disks, prints the report (the lines and the last day's log, no secret in it) and
// returns the exit status: 0 when no check failed, 1 otherwise. A small window shows the players'
// clip while they are tried. Needs the application object; runs its event loop until done.
int runDiagnoseCommand();

// The first record of every run: version, edition, system, Qt and screen.
void logProgramStart();

} // namespace qk::ui
