/*
 * Turns a decoded slave and its variables into one line of JSON text. A JsonObject appends to a
 * string the caller owns: its constructor writes the opening brace, each pair goes through key,
 * and close must be called to write the closing brace because nothing writes it on destruction.
 * Decoded_Frame_Json writes the flags and slave fields, then builds the List_Var array through the
 * string key returns, where write_variable nests one object per variable.
 */
#include "core/scan/decode_json.h"

#include <cstdio>

namespace tessaril {
namespace {

// Writes `"name": value` pairs separated by ", ".
class JsonObject {
public:
    explicit JsonObject(std::string& out) : out_(out) { out_ += '{'; }
    void text(std::string_view name, std::string_view value) { key(name) += json_string(value); }
    void number(std::string_view name, long long value) { key(name) += std::to_string(value); }
    void flag(std::string_view name, bool value) { key(name) += value ? "true" : "false"; }
    std::string& key(std::string_view name)
    {
        // Only the first pair has no separator in front of it; every later pair is preceded by ",
        // ".
        if (!first_)
            out_ += ", ";
        first_ = false;
        out_ += json_string(name);
        out_ += ": ";
        // The string is returned so that a caller can append a value the typed setters cannot
        // write, as the List_Var array does.
        return out_;
    }
    void close() { out_ += '}'; }

private:
    std::string& out_;
    bool first_ = true;
};

void write_variable(std::string& out, const TVariable_MBus& v)
{
    JsonObject o(out);
    o.number("dimension", v.dimension);
    o.number("function_fild", v.function_fild);
    o.number("storage_number", v.storage_number);
    o.number("tarif", v.tarif);
    o.number("device", v.device);
    o.number("nbyte", v.nbyte);
    o.number("VIF", v.VIF);
    o.text("VIFE", v.VIFE);
    o.text("DIF", v.DIF);
    o.text("DIFE", v.DIFE);
    o.text("totdati", v.totdati);
    o.text("VIF_ASCII", v.VIF_ASCII);
    o.number("type_data", v.type_data);
    o.number("Type_Data_Vife", v.Type_Data_Vife);
    o.text("Desc_Type_Data", v.Desc_Type_Data);
    o.text("ValueStr", v.ValueStr);
    o.text("FunctionFieldStr", v.FunctionFieldStr);
    o.text("DataFieldStr", v.DataFieldStr);
    o.flag("Is_BCD", v.Is_BCD);
    o.close();
}

} // namespace

std::string Decoded_Frame_Json(const TSlave_MBus& slave, bool last_telegram)
{
    std::string out;
    JsonObject o(out);
    o.flag("accepted", true);
    o.flag("last_telegram", last_telegram);
    o.number("Primary_Addresss", slave.Primary_Addresss);
    o.text("Secondary_Addresss", slave.Secondary_Addresss);
    o.number("Manufacture", slave.Manufacture);
    o.number("Version", slave.Version);
    o.number("Medium", slave.Medium);
    o.text("descManufacture", slave.descManufacture);
    // The array is written raw after its key. Each nested JsonObject has its own first-pair flag,
    // so its commas do not disturb the outer object's.
    auto& list = o.key("List_Var");
    list += '[';
    for (std::size_t i = 0; i < slave.List_Var.size(); ++i) {
        if (i > 0)
            list += ", ";
        write_variable(list, slave.List_Var[i]);
    }
    list += ']';
    o.close();
    return out;
}

} // namespace tessaril
