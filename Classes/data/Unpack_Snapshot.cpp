/*
 * Builds JSON texts from the player's data. Two constant tables name each section's key, its
 * statement and the type of each column; getUserData walks the single-row table, then the list
 * table, runs each statement on userDB and turns the rows into objects by column position. The
 * finished document passes through one writer helper, which getEconomyReport uses too. That report
 * takes its numbers from the globals in memory and runs no statement, so it depends on those
 * globals being loaded and not on an open database.
 */
#include "data/Unpack_Snapshot.h"

#include <cmath>
#include <cstdlib>
#include <vector>

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "data/DBTool.h"
#include "data/GameGlobal.h"
#include "data/ToolSeam.h"

#include "globals/GlobalReset.h"

namespace {

// How a column becomes a JSON value.
enum class Kind { Int, Int64, Text, Double };

struct Member {
    // Must outlive the document, because rapidjson keeps only the pointer; string literals do.
    const char* key;
    Kind kind;
};

// One section: its key, its statement and its members in column order.
struct Section {
    const char* key;
    const char* sql;
    // Member i takes column i of the statement, whatever the column is called: in mapList the
    // column id goes out as map_id. A column added to the select therefore needs its member at the
    // same position, or the values after it land under the wrong keys.
    std::vector<Member> members;
};

constexpr Kind I = Kind::Int;
constexpr Kind L = Kind::Int64;
constexpr Kind S = Kind::Text;
constexpr Kind D = Kind::Double;

// Both tables below are built once from constants.
ZAMO_RESET_KEEP(sections, "tables built once from constants");

const std::vector<Section>& singleRowSections() {
    static const std::vector<Section> sections = {
        {"user", "select uid,money,gold,tlz,ust from user",
         {{"uid", I}, {"money", I}, {"gold", I}, {"tlz", I}, {"ust", I}}},
        {"version", "select v from user_version", {{"v", I}}},
        {"user_setting",
         "select touch_k,touch_ck_id,touch_kck_id,s_pt,u_in_f_n,op_s,pay_s_lb,pay_b_lb,pay_zg_lb,"
         "s_kefu_time,m_tlz,tlz_time,f_n_list,xf_num,xf_time,fx_ts,fx_num,fx_state,lb_num,lb_time,"
         "d7_num,d7_time,pj_state,u_p_time,u_p_jh from user_setting",
         {{"touch_k", I}, {"touch_ck_id", I}, {"touch_kck_id", I}, {"s_pt", I}, {"u_in_f_n", I},
          {"op_s", I}, {"pay_s_lb", I}, {"pay_b_lb", I}, {"pay_zg_lb", I}, {"s_kefu_time", L},
          {"m_tlz", I}, {"tlz_time", L}, {"f_n_list", S}, {"xf_num", I}, {"xf_time", I},
          {"fx_ts", I}, {"fx_num", I}, {"fx_state", I}, {"lb_num", I}, {"lb_time", I},
          {"d7_num", I}, {"d7_time", I}, {"pj_state", I}, {"u_p_time", L}, {"u_p_jh", I}}},
        {"pvp_setting", "select pvp_atk_f_n_list,pvp_def_f_n_list,time,num from pvp_setting",
         {{"pvp_atk_f_n_list", S}, {"pvp_def_f_n_list", S}, {"time", I}, {"num", I}}},
        {"user_wujin", "select time,f_n_list,num,max_fen,dmax_fen,p_fen,p_num,plist from user_wujin",
         {{"time", I}, {"f_n_list", S}, {"num", I}, {"max_fen", I}, {"dmax_fen", I}, {"p_fen", I},
          {"p_num", I}, {"plist", S}}},
    };
    return sections;
}

// Sections whose key holds an array with one object per row. Only the statements with an order by
// promise a row order; the others give the rows as SQLite finds them.
const std::vector<Section>& listSections() {
    static const std::vector<Section> sections = {
        {"npcList", "select id,star,hs_num,hp_lvl,atk_lvl,def_lvl,tx_lvl from my_fight_npc order by id",
         {{"id", I}, {"star", I}, {"hs_num", I}, {"hpLvl", I}, {"atkLvl", I}, {"defLvl", I},
          {"txLvl", I}}},
        {"ckList", "select id,star,state,kstar,kstate from user_ck",
         {{"id", I}, {"star", I}, {"state", I}, {"kStar", I}, {"kState", I}}},
        {"mapList", "select id,state from user_map", {{"map_id", I}, {"state", I}}},
        {"payLogList", "select id,state,bidx,rmb,pt,time from user_net_pay",
         {{"id", L}, {"state", I}, {"bidx", I}, {"rmb", I}, {"pt", I}, {"time", I}}},
        {"shopList", "select idx,gid,state from user_shop", {{"idx", I}, {"gid", I}, {"state", I}}},
        {"yjList", "select id,type,state,btype,bnum,stime,bstr,tstr from user_yj",
         {{"id", L}, {"type", I}, {"state", I}, {"btype", I}, {"bnum", I}, {"stime", I},
          {"bstr", S}, {"tstr", S}}},
        {"atkLogList", "select npcid from my_atk_npc_logs order by id desc", {{"npcid", I}}},
        {"achList", "select id,state,num from user_ach", {{"id", I}, {"state", I}, {"num", I}}},
        {"goodsList", "select id,gid,state,lvl,exp,ahp,aap,adef,atx from user_goods order by id desc",
         {{"id", I}, {"gid", I}, {"state", I}, {"lvl", I}, {"exp", I}, {"ahp", I}, {"aap", I},
          {"adef", I}, {"atx", D}}},
        {"helpList", "select id,state,ts_num from user_help",
         {{"id", I}, {"state", I}, {"ts_num", I}}},
    };
    return sections;
}

// Converts by the declared kind, not by what the text looks like. With Int, an empty text gives 0
// and "12abc" gives 12, as atoi stops at the first character that is no digit. With Double,
// "1e999" overflows to infinity and goes out as 0.0.
rapidjson::Value columnValue(const std::string& text, Kind kind,
                             rapidjson::Document::AllocatorType& alloc) {
    rapidjson::Value v;
    switch (kind) {
    case Kind::Int: v.SetInt(std::atoi(text.c_str())); break;
    case Kind::Int64: v.SetInt64(Tool::a2ll(text.c_str())); break;
    case Kind::Double: {
        // JSON has no infinity: the writer would stop and cut the text short.
        const double d = std::strtod(text.c_str(), nullptr);
        v.SetDouble(std::isfinite(d) ? d : 0.0);
        break;
    }
    case Kind::Text:
        // Copied into the document's allocator, since the row that owns the text is gone before
        // the document is written.
        v.SetString(text.c_str(), static_cast<rapidjson::SizeType>(text.size()), alloc);
        break;
    }
    return v;
}

rapidjson::Value rowObject(const Game_Result_Data& row, const Section& section,
                           rapidjson::Document::AllocatorType& alloc) {
    rapidjson::Value obj(rapidjson::kObjectType);
    for (size_t i = 0; i < section.members.size(); ++i) {
        const Member& m = section.members[i];
        // The key is stored by reference and the value is moved in, so no second copy of a text is
        // made. Key and value must belong to a document using this same allocator.
        obj.AddMember(rapidjson::StringRef(m.key), columnValue(row.value(i), m.kind, alloc), alloc);
    }
    return obj;
}

// Uses userDB unchecked, so the caller makes sure it is set. The list is empty when the statement
// gives no rows.
std::vector<Game_Result_Data> rowsOf(const Section& section) {
    std::vector<Game_Result_Data> rows;
    userDB->getDataInfo(section.sql, rows);
    return rows;
}

// Streams the tree through the writer without added white space. The result is a copy because the
// buffer ends with this function.
std::string written(const rapidjson::Document& doc) {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    doc.Accept(writer);
    return std::string(buffer.GetString(), buffer.GetSize());
}

} // namespace

std::string Game_Unpack::getUserData() {
    // This one test covers every rowsOf call in both loops below.
    if (!userDB) return std::string();
    rapidjson::Document doc;
    doc.SetObject();
    rapidjson::Document::AllocatorType& alloc = doc.GetAllocator();
    for (const Section& section : singleRowSections()) {
        const std::vector<Game_Result_Data> rows = rowsOf(section);
        // A single-row section without a row is left out with its key, while an empty list section
        // still appears as []. A reader has to expect both. Of several rows only the first is
        // used.
        if (rows.empty()) continue;
        doc.AddMember(rapidjson::StringRef(section.key), rowObject(rows.front(), section, alloc), alloc);
    }
    for (const Section& section : listSections()) {
        rapidjson::Value list(rapidjson::kArrayType);
        for (const Game_Result_Data& row : rowsOf(section)) {
            list.PushBack(rowObject(row, section, alloc), alloc);
        }
        // AddMember moves the array into the document and leaves list null, which is why each pass
        // starts a new one.
        doc.AddMember(rapidjson::StringRef(section.key), list, alloc);
    }
    return written(doc);
}

std::string Game_Unpack::getEconomyReport() {
    rapidjson::Document doc;
    doc.SetObject();
    rapidjson::Document::AllocatorType& alloc = doc.GetAllocator();
    doc.AddMember("money", game_pc.money, alloc);
    doc.AddMember("gold", game_pc.gold, alloc);
    doc.AddMember("tlz", game_pc.tlz, alloc);
    doc.AddMember("m_tlz", userSetting.m_tlz, alloc);
    // size_t does not match one of rapidjson's number types on every platform; the cast to int
    // keeps the call unambiguous.
    doc.AddMember("products", static_cast<int>(gamePayList.size()), alloc);
    doc.AddMember("achievements", static_cast<int>(achInfoList.size()), alloc);
    return written(doc);
}
