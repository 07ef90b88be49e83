/*
 * Keeps a rack item's values in line with its effect's parameter table and converts items to and
 * from JSON. normalize and param_value apply the same value rule, one to the whole stored list and
 * the other to a single value on the way out. The JSON functions do not apply it, so callers
 * normalise before writing or after reading.
 */
#include "dsp/rack/rack_item.h"

#include <cmath>
#include <limits>

#include "base/json/json.h"
#include "dsp/rack/rack_params.h"

namespace sound_app::dsp {

namespace json = base::json;

void RackItem::normalize() {
  const std::span<const RackParam> params = rack_params(fx);
  // NaN stands for a missing value, and the value rule turns it into the default: with three
  // parameters and one stored value, the second and third get theirs.
  values.resize(params.size(), std::numeric_limits<float>::quiet_NaN());
  for (std::size_t i = 0; i < params.size(); ++i) values[i] = apply_value_rule(params[i], values[i]);
}

float RackItem::param_value(std::size_t index) const {
  const RackParam& param = rack_params(fx)[index];
  return apply_value_rule(param, index < values.size() ? values[index] : param.default_value);
}

json::Value rack_item_to_json(const RackItem& item) {
  json::Value values = json::Value::array();
  values.get_ref<json::Array&>().reserve(item.values.size());
  for (float value : item.values) values.push_back(json::f32_value(value));
  json::ObjectBuilder object;
  object.set("fx", json::Value(std::string(rack_effect_text(item.fx))))
      .set("values", std::move(values))
      .set("on", json::Value(item.on));
  return object.take();
}

json::Result<RackItem> read_rack_item(const json::Value& value) {
  RackItem item;
  const auto read_fx = [](const json::Value& fx) {
    return json::read_unit_enum<RackEffectId>(fx, kRackEffectTexts);
  };
  const auto read_values = [](const json::Value& values) {
    return json::read_sequence(values, json::read_f32);
  };
  // The fields go straight into item, so a failed read drops whatever was filled so far.
  if (auto read = json::RecordReader("RackItem")
                      .required("fx", json::into(item.fx, read_fx))
                      .required("values", json::into(item.values, read_values))
                      .optional("on", json::into(item.on))
                      .read(value);
      !read) {
    return std::unexpected(std::move(read.error()));
  }
  return item;
}

json::Result<std::vector<RackItem>> read_rack_items(const json::Value& value) {
  return json::read_sequence(value, read_rack_item);
}

}  // namespace sound_app::dsp
