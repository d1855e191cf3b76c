#pragma once
// JsonSchema: a JSON Schema document (draft 4, RapidJSON's validator) that a file of ours
// must fit, and the one place where a validator's finding becomes a message a person can act
// on: the JSON pointer of the fault and what is wrong ("#/input/3/at: must be a number, not
// a string"). Never the value itself: settings hold secrets.
//
// Beyond the standard keywords a schema node may carry "x-expected", the words that finish
// "must be ..." for that node ("a scene name (\"InitScene\" or \"Game\")"). For "oneOf" and
// "anyOf" the message comes from the alternative the value was most likely meant to be (the
// one of its type whose properties it shares most); when two are equally likely, from the
// node's "x-expected".

#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/json/rapidjson.h"
#include "platform/json/strict_json.h"

namespace ph::json {

class JsonSchema {
 public:
  // Throws JsonError when `text` is not a schema: the game's own file is broken.
  explicit JsonSchema(std::string_view text);
  JsonSchema(const JsonSchema&) = delete;
  JsonSchema& operator=(const JsonSchema&) = delete;
  ~JsonSchema();

  // The first fault of `value`, or nullopt when it fits.
  std::optional<Fault> Check(const rapidjson::Value& value) const;

  struct Dropped {
    Fault fault;
    // The pointer of what was taken out ("#/sceneManagement"); "#" when the fault lies outside
    // every part that may go, and the document is of no use.
    std::string part;
    // An unknown member is taken out by itself, whatever `parts` say.
    bool unknownMember = false;
  };
  // For files that fall back part by part. While `doc` does not fit, takes out the part that
  // holds the fault, the deepest one matching `parts` ("/*": a member of the top level;
  // "/containers/*": an entry of the top level's list `containers`), and checks again.
  // Returns what was taken out, in order; the last entry's part is "#" when it had to stop.
  std::vector<Dropped> CheckDropping(rapidjson::Document& doc,
                                     std::initializer_list<std::string_view> parts) const;

 private:
  struct Finding;
  std::optional<Finding> Find(const rapidjson::Value& value) const;

  rapidjson::Document _source;
  std::unique_ptr<rapidjson::SchemaDocument> _compiled;
};

}  // namespace ph::json
