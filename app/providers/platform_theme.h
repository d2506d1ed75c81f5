#pragma once

// Whether the platform currently asks for dark colours. Qt 6.4 has no colour-scheme
// hint, so this reads the lightness of the platform palette's window colour.
bool platformPrefersDark();
