#pragma once

// mdbtools' headers include glib inside extern "C", where glib's C++ templates cannot live; glib
// included first is skipped there by its include guard.
#include <glib.h>
#include <iconv.h>

#include <mdbsql.h>
