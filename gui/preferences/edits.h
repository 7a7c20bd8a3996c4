// The open preferences window's values before OK, for a window that follows
// the edits as they are made (the preview).
#pragma once

#include "engine/settings/settings.h"

// Settings with every row of the open window written over them, as OK would
// store them; Settings themselves while the window is closed.
SettingsRecord EditedSettings();

// Derived fields that OK sets from the edited ones.
void DeriveEditedFields(SettingsRecord &record);

// Called after each edit of a control, and once the window has closed (by
// OK, Defaults, Cancel or the close box: the stored values then hold).
// Null: nobody follows.
void SetPreferencesEditHandler(void (*handler)());

// Connects every row's controls to the handler; done once they are filled.
void ConnectPreferencesEdits();

// Tells the handler, if any.
void NotifyPreferencesEdited();
