// Checks a console JSON document against docs/console-json.schema.json: the part of JSON Schema that file uses
// ($ref into $defs, type, required, properties, items, enum, oneOf).
#pragma once

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace zentu::testing_cli {

// Walks a JSON document and its rule side by side and gathers a line of text for each mismatch it
// meets. LoadConsoleSchema finds the schema relative to this source's own path and parses without
// exceptions, so an absent or malformed file gives a discarded value, which Problems later reports
// as a missing definition. Problems picks the starting rule, and Check recurses through members
// and elements, resolving references at each level and appending to one shared list.
inline nlohmann::json LoadConsoleSchema() {
    const std::filesystem::path file =
        std::filesystem::path(__FILE__).parent_path() / "../../../docs/console-json.schema.json";
    std::ifstream in(file);
    return nlohmann::json::parse(in, nullptr, /*allow_exceptions=*/false);
}

class SchemaCheck {
public:
    explicit SchemaCheck(nlohmann::json schema) : schema_(std::move(schema)) {}

    // The problems of document against $defs/definition, each with the document's path; none when it fits.
    std::vector<std::string> Problems(const nlohmann::ordered_json& document, const std::string& definition) const {
        std::vector<std::string> problems;
        if (!schema_.contains("$defs") || !schema_["$defs"].contains(definition)) {
            problems.push_back("the schema has no definition " + definition);
            return problems;
        }
        Check(document, schema_["$defs"][definition], "", problems);
        return problems;
    }

private:
    // Follows a chain of references to the first rule without one; keywords beside a $ref are
    // ignored. A reference must start with "#/$defs/" and name an existing definition, because the
    // const operator[] cannot add a missing key. The result refers into schema_ or is the argument
    // itself.
    const nlohmann::json& Resolve(const nlohmann::json& rule) const {
        if (!rule.contains("$ref")) return rule;
        const std::string ref = rule["$ref"].get<std::string>();
        return Resolve(schema_["$defs"][ref.substr(std::string("#/$defs/").size())]);
    }

    static bool HasType(const nlohmann::ordered_json& value, const std::string& type) {
        if (type == "object") return value.is_object();
        if (type == "array") return value.is_array();
        if (type == "string") return value.is_string();
        if (type == "boolean") return value.is_boolean();
        // A value written as 1.0 is a float here and fails "integer", while "number" takes both
        // forms.
        if (type == "integer") return value.is_number_integer();
        if (type == "number") return value.is_number();
        if (type == "null") return value.is_null();
        return false;
    }

    void Check(const nlohmann::ordered_json& value, const nlohmann::json& ruleOrRef, const std::string& at,
               std::vector<std::string>& problems) const {
        const nlohmann::json& rule = Resolve(ruleOrRef);
        if (rule.contains("oneOf")) {
            int fits = 0;
            for (const auto& choice : rule["oneOf"]) {
                // Each choice gets its own list, so the mismatches of a rejected choice stay out
                // of the caller's problems.
                std::vector<std::string> inner;
                Check(value, choice, at, inner);
                if (inner.empty()) ++fits;
            }
            if (fits != 1) problems.push_back(at + ": fits " + std::to_string(fits) + " of the choices, not one");
        }
        if (rule.contains("type")) {
            bool fits = false;
            if (rule["type"].is_array()) {
                for (const auto& type : rule["type"]) fits = fits || HasType(value, type.get<std::string>());
            } else {
                fits = HasType(value, rule["type"].get<std::string>());
            }
            if (!fits) {
                problems.push_back(at + ": " + value.dump() + " is not " + rule["type"].dump());
                // A value of the wrong type would also fail the checks below, so one problem is
                // enough.
                return;
            }
        }
        if (rule.contains("enum")) {
            bool listed = false;
            // Converting to the sorted json type makes the two sides comparable and ignores the
            // key order of objects.
            for (const auto& allowed : rule["enum"]) listed = listed || nlohmann::json(value) == allowed;
            if (!listed) problems.push_back(at + ": " + value.dump() + " is none of " + rule["enum"].dump());
        }
        if (value.is_object()) {
            for (const auto& key : rule.value("required", nlohmann::json::array())) {
                if (!value.contains(key.get<std::string>())) problems.push_back(at + ": no " + key.get<std::string>());
            }
            if (rule.contains("properties")) {
                for (const auto& [key, inner] : rule["properties"].items()) {
                    // An absent property is left to "required", and keys the rule does not list
                    // pass. Paths grow by step: element 0, then its Index, gives "/0/Index".
                    if (value.contains(key)) Check(value[key], inner, at + "/" + key, problems);
                }
            }
        }
        if (value.is_array() && rule.contains("items")) {
            for (size_t i = 0; i < value.size(); ++i)
                Check(value[i], rule["items"], at + "/" + std::to_string(i), problems);
        }
    }

    nlohmann::json schema_;
};

}  // namespace zentu::testing_cli
