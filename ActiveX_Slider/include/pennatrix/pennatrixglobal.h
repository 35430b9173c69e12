/*
 * Makes PENNATRIX_EXPORT export symbols while the library is built and import them elsewhere.
 */
#pragma once

#include <pennatrix/pennatrixversion.h>

#include <QtCore/qglobal.h>

#if defined(PENNATRIX_BUILDING)
#define PENNATRIX_EXPORT Q_DECL_EXPORT
#else
#define PENNATRIX_EXPORT Q_DECL_IMPORT
#endif
