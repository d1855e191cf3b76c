/*
 * Checks JSON values against a schema and puts the first fault into plain words. The constructor
 * parses the schema, replaces its references by copies and compiles the result; the source is kept
 * because the wording is read from it. Check and CheckDropping both go through Find to FirstFault,
 * which runs RapidJSON's validator and phrases the keyword that failed. For "oneOf" and "anyOf" it
 * calls itself through Explain on the likeliest alternative. CheckDropping repeats this, taking a
 * faulty part out each time, until the document fits or nothing more can be dropped.
 */
#include "platform/json/json_schema.h"

#include <cstring>

#include "platform/json/json_error.h"

namespace ph::json {
namespace {

using rapidjson::Pointer;
using rapidjson::Value;

// Dropping goes part by part; a file with more faults than this is not worth saving.
constexpr int kMaxDrops = 32;

std::string NumberText(const Value& v) {
  rapidjson::StringBuffer out;
  rapidjson::Writer<rapidjson::StringBuffer> writer(out);
  v.Accept(writer);
  return out.GetString();
}

const char* TypeName(std::string_view type) {
  if (type == "boolean") return "a bool";
  if (type == "integer") return "an integer";
  if (type == "number") return "a number";
  if (type == "string") return "a string";
  if (type == "array") return "a list";
  if (type == "object") return "an object";
  if (type == "null") return "null";
  return "something else";
}

// Knows the same type names as TypeName; a name added to one belongs in the other. An integer must
// be stored as one, so 3.0, which RapidJSON reads as a double, does not pass.
bool IsOfType(const Value& v, std::string_view type) {
  if (type == "boolean") return v.IsBool();
  if (type == "integer") return v.IsInt64() || v.IsUint64();
  if (type == "number") return v.IsNumber();
  if (type == "string") return v.IsString();
  if (type == "array") return v.IsArray();
  if (type == "object") return v.IsObject();
  if (type == "null") return v.IsNull();
  return false;
}

// Joins the alternatives of a "type" list: ["string", "integer", "null"] gives "a string, an
// integer or null".
std::string Types(const Value& type) {
  if (type.IsString()) return TypeName(type.GetString());
  std::string out;
  if (!type.IsArray()) return out;
  for (rapidjson::SizeType i = 0; i < type.Size(); ++i) {
    if (!type[i].IsString()) continue;
    if (!out.empty()) out += i + 1 == type.Size() ? " or " : ", ";
    out += TypeName(type[i].GetString());
  }
  return out;
}

bool FitsType(const Value& schema, const Value& v) {
  // A schema without "type" accepts every type.
  if (!schema.IsObject() || !schema.HasMember("type")) return true;
  const Value& type = schema["type"];
  if (type.IsString()) return IsOfType(v, type.GetString());
  if (type.IsArray())
    for (const Value& t : type.GetArray())
      if (t.IsString() && IsOfType(v, t.GetString())) return true;
  return false;
}

// RapidJSON's member iterators compare ambiguously in C++20: members are reached by index.
const Value* Member(const Value& node, const char* name) {
  // RapidJSON's operator[] needs the member to exist, so it is looked for first; callers get null
  // for a missing one.
  return node.IsObject() && node.HasMember(name) ? &node[name] : nullptr;
}

template <class V>
auto& MemberAt(V& object, rapidjson::SizeType i) {
  return *(object.MemberBegin() + i);
}

// "x-expected" is the schema's own wording for what belongs at a node. The validator ignores
// keywords it does not know, so it affects messages only.
std::string Expected(const Value& node) {
  const Value* e = Member(node, "x-expected");
  return e && e->IsString() ? std::string(e->GetString()) : std::string();
}

// How likely `value` was meant to be `alternative`: its type first, then how many of its
// members the alternative knows, less those it does not.
int Likeness(const Value& alternative, const Value& value) {
  // The 1000 lets the type outweigh the members of any ordinary object. An object of the right
  // type with two known members and one unknown scores 1000 + 2 - 1 = 1001.
  int score = FitsType(alternative, value) ? 1000 : 0;
  const Value* properties = Member(alternative, "properties");
  if (value.IsObject() && properties && properties->IsObject())
    for (rapidjson::SizeType i = 0; i < value.MemberCount(); ++i)
      score += properties->HasMember(MemberAt(value, i).name) ? 1 : -1;
  return score;
}

// Replaces local references ("#/definitions/x") by copies of what they name, so that any node
// of the schema can be compiled on its own (to explain a "oneOf"). The game's schemas are not
// recursive; a reference chain longer than this is refused.
void InlineReferences(Value& node, const Value& root, rapidjson::Document::AllocatorType& alloc,
                      int depth = 0) {
  // The depth grows with each nested object or array as well as with each reference followed. It
  // is also what stops a schema that refers to itself, which would otherwise be copied without
  // end.
  if (depth > 32) throw JsonError("schema references nest too deep");
  if (node.IsObject()) {
    if (node.HasMember("$ref") && node["$ref"].IsString()) {
      // Copied into a string because CopyFrom below overwrites the node that holds the reference.
      const std::string target = node["$ref"].GetString();
      if (target.rfind('#', 0) != 0)
        throw JsonError("schema reference " + target + " is not local");
      // The '#' is cut off, leaving "/definitions/x" for the pointer. `root` must be a separate
      // copy of the schema, since the tree being walked changes underway.
      const Value* named = Pointer(target.substr(1).c_str()).Get(root);
      if (!named) throw JsonError("schema reference " + target + " names nothing");
      // The whole node is replaced, so keywords written beside "$ref" are lost.
      node.CopyFrom(*named, alloc);
      // What was copied in may hold references of its own.
      InlineReferences(node, root, alloc, depth + 1);
      return;
    }
    for (rapidjson::SizeType i = 0; i < node.MemberCount(); ++i)
      InlineReferences(MemberAt(node, i).value, root, alloc, depth + 1);
  } else if (node.IsArray()) {
    for (rapidjson::SizeType i = 0; i < node.Size(); ++i)
      InlineReferences(node[i], root, alloc, depth + 1);
  }
}

std::string Quoted(const Value& v) {
  if (v.IsString()) return "\"" + Excerpt({v.GetString(), v.GetStringLength()}) + "\"";
  return Excerpt(NumberText(v));
}

// Here "exclusiveMinimum" and "exclusiveMaximum" are booleans that sharpen the limit beside them:
// a minimum of 0 reads "must be at least 0", and with the flag set "must be greater than 0".
std::string Bound(const Value& node, const char* keyword, const char* exclusive,
                  const char* inclusiveWords, const char* exclusiveWords) {
  const Value* limit = Member(node, keyword);
  const Value* ex = Member(node, exclusive);
  const bool isExclusive = ex && ex->IsBool() && ex->GetBool();
  return std::string("must be ") + (isExclusive ? exclusiveWords : inclusiveWords) + " " +
         (limit ? NumberText(*limit) : "?");
}

std::string Count(const Value& node, const char* keyword, const char* words, const char* noun) {
  const Value* n = Member(node, keyword);
  return std::string(words) + " " + (n ? NumberText(*n) : "?") + " " + noun;
}

Pointer Concat(const Pointer& head, const Pointer& tail);

// A fault on its way to becoming a Fault, with its place still a pointer so that an outer path can
// be put before it or its value taken out.
struct Explained {
  Pointer at;  // relative to the value that was checked
  std::string what;
  // The fault is the key itself, so CheckDropping may drop that key without a matching pattern.
  bool unknownMember = false;
};

// Declared ahead because FirstFault and Explain call each other.
Explained Explain(const Value& schemaNode, const rapidjson::SchemaDocument& compiled,
                  const Value& value, int depth);

// The first fault of `value` against `compiled` (whose source is `schema`), if any.
std::optional<Explained> FirstFault(const Value& schema, const rapidjson::SchemaDocument& compiled,
                                    const Value& value, int depth) {
  // The validator stops at the first fault, so mending it may bring up another; CheckDropping
  // loops for this reason.
  rapidjson::SchemaValidator validator(compiled);
  if (value.Accept(validator)) return std::nullopt;
  const Pointer schemaAt = validator.GetInvalidSchemaPointer();
  const Pointer valueAt = validator.GetInvalidDocumentPointer();
  const std::string keyword =
      validator.GetInvalidSchemaKeyword() ? validator.GetInvalidSchemaKeyword() : "";
  // The validator's pointers count from the root of what was compiled, so `schema` must be the
  // very node `compiled` was made from.
  const Value* node = schemaAt.Get(schema);
  const Value* bad = valueAt.Get(value);
  if (!node || !bad) return Explained{valueAt, "does not fit its schema"};
  const std::string expected = Expected(*node);
  Explained e{valueAt, {}};

  if (keyword == "type") {
    const Value* type = Member(*node, "type");
    e.what =
        "must be " + (expected.empty() && type ? Types(*type) : expected) + ", not " + KindOf(*bad);
  } else if (keyword == "additionalProperties") {
    e.what = "unknown key";
    e.unknownMember = true;
  } else if (keyword == "required") {
    // Names only the first missing member, in the order the schema lists them.
    const Value* required = Member(*node, "required");
    std::string missing;
    if (required && required->IsArray() && bad->IsObject())
      for (const Value& name : required->GetArray())
        if (name.IsString() && !bad->HasMember(name)) {
          missing = name.GetString();
          break;
        }
    e.what = "has no \"" + Excerpt(missing) + "\"";
  } else if ((keyword == "oneOf" || keyword == "anyOf") && depth < 8) {
    // From depth 8 on this branch is skipped and the fault gets one of the general wordings below.
    const Value* alternatives = Member(*node, keyword.c_str());
    const Value* best = nullptr;
    // Lower than any real score, so the first alternative always replaces it.
    int bestScore = -1000000;
    bool tie = false;
    int fits = 0;
    if (alternatives && alternatives->IsArray())
      for (const Value& alt : alternatives->GetArray()) {
        const int score = Likeness(alt, *bad);
        if (score > bestScore) {
          best = &alt;
          bestScore = score;
          tie = false;
        } else if (score == bestScore) {
          tie = true;
        }
        // Each alternative is compiled on its own, which works only because the references were
        // replaced by copies beforehand.
        const rapidjson::SchemaDocument one(alt);
        rapidjson::SchemaValidator check(one);
        if (bad->Accept(check)) ++fits;
      }
    // More than one fit is itself the fault under "oneOf"; a failed "anyOf" has none.
    if (fits > 1) {
      e.what = "fits more than one of its forms";
    } else if (best && !(tie && !expected.empty())) {
      const rapidjson::SchemaDocument one(*best);
      // Explains the value as if the likeliest alternative had been meant. On a tie the earliest
      // one is used, unless the schema has its own wording, which then says more than a guess.
      const Explained inner = Explain(*best, one, *bad, depth + 1);
      // The inner place is relative to the faulty value: "/a/1" and "/b" give "/a/1/b".
      e.at = Concat(valueAt, inner.at);
      e.what = inner.what;
      e.unknownMember = inner.unknownMember;
    } else {
      // The value's kind is named only if no alternative takes it; otherwise the type is not what
      // is wrong.
      bool typeFits = false;
      if (alternatives && alternatives->IsArray())
        for (const Value& alt : alternatives->GetArray())
          typeFits = typeFits || FitsType(alt, *bad);
      e.what = "must be " + (expected.empty() ? std::string("of one of its forms") : expected);
      if (!typeFits) e.what += std::string(", not ") + KindOf(*bad);
    }
  } else if (!expected.empty()) {
    // Stands before the keywords below, so the schema's own wording replaces their general ones.
    e.what = "must be " + expected;
  } else if (keyword == "enum") {
    std::string names;
    // Lists at most the first eight values to keep the message short.
    const Value* values = Member(*node, "enum");
    if (values && values->IsArray())
      for (rapidjson::SizeType i = 0; i < values->Size() && i < 8; ++i)
        names += (i ? ", " : "") + Quoted((*values)[i]);
    e.what = "must be one of " + names;
  } else if (keyword == "minimum") {
    e.what = Bound(*node, "minimum", "exclusiveMinimum", "at least", "greater than");
  } else if (keyword == "maximum") {
    e.what = Bound(*node, "maximum", "exclusiveMaximum", "at most", "less than");
  } else if (keyword == "multipleOf") {
    e.what = Count(*node, "multipleOf", "must be a multiple of", "");
    // Count puts a space before the noun, which is empty here, so the trailing space is removed.
    e.what.pop_back();
  } else if (keyword == "minLength") {
    e.what = Count(*node, "minLength", "must be at least", "characters long");
  } else if (keyword == "maxLength") {
    e.what = Count(*node, "maxLength", "must be at most", "characters long");
  } else if (keyword == "pattern") {
    e.what = "does not have the form it must have";
  } else if (keyword == "minItems") {
    e.what = Count(*node, "minItems", "must have at least", "entries");
  } else if (keyword == "maxItems") {
    e.what = Count(*node, "maxItems", "must have at most", "entries");
  } else if (keyword == "uniqueItems") {
    e.what = "must not hold an entry twice";
  } else if (keyword == "minProperties") {
    e.what = Count(*node, "minProperties", "must have at least", "members");
  } else if (keyword == "maxProperties") {
    e.what = Count(*node, "maxProperties", "must have at most", "members");
  } else if (keyword == "not") {
    e.what = "is not allowed here";
  } else {
    e.what = "does not fit the schema's \"" + keyword + "\"";
  }
  return e;
}

Explained Explain(const Value& schemaNode, const rapidjson::SchemaDocument& compiled,
                  const Value& value, int depth) {
  if (auto e = FirstFault(schemaNode, compiled, value, depth)) return *e;
  // Keeps a result for the case that the value fits after all.
  return {Pointer(), "does not fit its schema"};
}

bool Matches(const Pointer& at, std::string_view pattern, size_t& tokens) {
  std::vector<std::string_view> parts;
  for (size_t i = 1; i <= pattern.size();) {
    const size_t next = pattern.find('/', i);
    const size_t end = next == std::string_view::npos ? pattern.size() : next;
    parts.push_back(pattern.substr(i, end - i));
    i = end + 1;
  }
  if (parts.size() > at.GetTokenCount()) return false;
  for (size_t i = 0; i < parts.size(); ++i) {
    const auto& t = at.GetTokens()[i];
    if (parts[i] != "*" && parts[i] != std::string_view(t.name, t.length)) return false;
  }
  tokens = parts.size();
  return true;
}

// Takes the value at the first `tokens` tokens of `at` out of its parent.
bool TakeOut(rapidjson::Document& doc, const Pointer& at, size_t tokens) {
  // Zero tokens means the document itself, which has no parent to be taken out of.
  if (tokens == 0) return false;
  Pointer parentAt;
  for (size_t i = 0; i + 1 < tokens; ++i) {
    const auto& t = at.GetTokens()[i];
    parentAt = parentAt.Append(t, nullptr);
  }
  Value* parent = parentAt.Get(doc);
  const auto& last = at.GetTokens()[tokens - 1];
  if (!parent) return false;
  if (parent->IsObject()) {
    return parent->EraseMember(rapidjson::StringRef(last.name, last.length));
  }
  // A token that is not a number carries RapidJSON's invalid index, the largest value, and fails
  // this test.
  if (parent->IsArray() && last.index < parent->Size()) {
    // Later entries move down one, so a later fault gives its index in the shortened array: bad
    // entries 2 and 5 are reported as 2 and 4.
    parent->Erase(parent->Begin() + last.index);
    return true;
  }
  return false;
}

Pointer Concat(const Pointer& head, const Pointer& tail) {
  Pointer out = head;
  for (size_t i = 0; i < tail.GetTokenCount(); ++i) out = out.Append(tail.GetTokens()[i], nullptr);
  return out;
}

Fault ToFault(const Explained& e) {
  return Fault{.pointer = PointerText(e.at), .what = e.what};
}

}  // namespace

struct JsonSchema::Finding {
  Explained explained;
};

JsonSchema::JsonSchema(std::string_view text) {
  Fault fault;
  auto parsed = Parse(text, fault);
  if (!parsed) throw JsonError("the schema is not valid JSON: " + fault.Text());
  _source.Swap(*parsed);
  // References are resolved against this untouched copy while _source is being rewritten.
  rapidjson::Document copy;
  copy.CopyFrom(_source, copy.GetAllocator());
  InlineReferences(_source, copy, _source.GetAllocator());
  // Must follow the inlining, so that the validator's pointers lead to real nodes in _source.
  _compiled = std::make_unique<rapidjson::SchemaDocument>(_source);
}

JsonSchema::~JsonSchema() = default;

std::optional<JsonSchema::Finding> JsonSchema::Find(const Value& value) const {
  auto e = FirstFault(_source, *_compiled, value, 0);
  if (!e) return std::nullopt;
  return Finding{std::move(*e)};
}

std::optional<Fault> JsonSchema::Check(const Value& value) const {
  try {
    if (auto f = Find(value)) return ToFault(f->explained);
  } catch (const JsonError& e) {
    // An error raised while explaining is reported as a fault of the whole value, "#", instead of
    // reaching the caller.
    return Fault{.pointer = "#", .what = e.what()};
  }
  return std::nullopt;
}

// An empty result means the document fitted as it was. If the last entry's place is "#", the
// document still does not fit, and the parts dropped before that stay out of it.
std::vector<JsonSchema::Dropped> JsonSchema::CheckDropping(
    rapidjson::Document& doc, std::initializer_list<std::string_view> parts) const {
  std::vector<Dropped> dropped;
  try {
    for (int round = 0;; ++round) {
      const auto found = Find(doc);
      if (!found) return dropped;
      const Explained& e = found->explained;
      size_t tokens = 0;
      if (e.unknownMember) {
        tokens = e.at.GetTokenCount();
      } else {
        for (std::string_view pattern : parts) {
          size_t matched = 0;
          if (Matches(e.at, pattern, matched) && matched > tokens) tokens = matched;
        }
      }
      Pointer part;
      for (size_t i = 0; i < tokens; ++i) part = part.Append(e.at.GetTokens()[i], nullptr);
      // Rounds count from 0, so 32 parts may be dropped and the 33rd fault ends the attempt.
      if (round >= kMaxDrops) {
        dropped.push_back({Fault{.pointer = "#", .what = "has too many faults"}, "#", false});
        return dropped;
      }
      // Fails when no pattern matched, as `tokens` is then 0; stopping here also keeps the loop
      // from finding the same fault forever.
      if (!TakeOut(doc, e.at, tokens)) {
        dropped.push_back({ToFault(e), "#", false});
        return dropped;
      }
      dropped.push_back({ToFault(e), PointerText(part), e.unknownMember});
    }
  } catch (const JsonError& e) {
    dropped.push_back({Fault{.pointer = "#", .what = e.what()}, "#", false});
  }
  return dropped;
}

}  // namespace ph::json
