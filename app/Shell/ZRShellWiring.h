#pragma once
// What the shell hands the layers below it: the router's table (ZRHomeRoutes) and the hooks by
// which services show things (the alerts of the pedometer and location services, the user
// service's popups, the status texts of the card, walk and weight services on the toast).
// Installed at start-up, by the gallery's fresh start and by test fixtures; installing again
// changes nothing. Main thread only.

class ZRShellWiring {
public:
    static void install();
};
