#pragma once
// RapidJSON as the engine includes it: include this, never <rapidjson/...> directly. The
// library's internal checks throw our JsonError instead of aborting, so that no file, however
// broken, can end the game; the readers turn it into that file's error.

#include "platform/json/json_error.h"

#ifndef RAPIDJSON_ASSERT
#define RAPIDJSON_ASSERT(x)                                           \
  do {                                                                \
    if (!(x)) throw ::ph::JsonError("the JSON library refused: " #x); \
  } while (false)
#endif
#define RAPIDJSON_HAS_STDSTRING 1

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>
#include <rapidjson/pointer.h>
#include <rapidjson/reader.h>
#include <rapidjson/schema.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>
