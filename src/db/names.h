// Names of the tables, fields and indexes of the schema registry (db/schema.h) for code that
// names them: tbl::BTCENVI, fld::VIN, idx::MDLMSC. A name the registry does not know does not
// compile. Each is a char array, usable wherever the table store takes a name:
//   db.table(tbl::BTCEVER).locate({{fld::XC26GHKB, kind}, {fld::XC26ECDV, number}});
//   catalogDB.table(tbl::BTCENOS).read(Select::on(idx::MDLMSC, Range::equal({model, msc})));
//   record.text(fld::XC26CVER);   std::string(fld::XC26ECSD) + " <= ?"
//
// Generated from the registry by tools/gennames; do not edit. After a change of the registry:
//   build/tools/gennames/gennames src/db/names.h
// (the test Names.HeaderMatchesRegistry fails until then).
#pragma once

namespace tarvo::db {

// Tables, in registry order.
namespace tbl {
inline constexpr char BTCENVI[] = "BTCENVI";  // vehicles by VIN; several records may share a VIN
inline constexpr char BTCEMDV[] = "BTCEMDV";  // model variation codes per model
inline constexpr char BTCENOS[] = "BTCENOS";  // option codes per model and MSC by production period
inline constexpr char BTCEKAR[] = "BTCEKAR";  // model/category to model and MSC
inline constexpr char BTCENTX[] = "BTCENTX";  // part lines of the catalogue text
inline constexpr char BTCESES[] = "BTCESES";  // section pages: illustration file per section and period
inline constexpr char BTCESNM[] = "BTCESNM";  // section names
inline constexpr char BTCEILB[] = "BTCEILB";  // illustrations (figures) per section
inline constexpr char BTCECLR[] = "BTCECLR";  // colour variants of parts
inline constexpr char BTCEKIJ[] = "BTCEKIJ";  // notes
inline constexpr char BTCEMPI[] = "BTCEMPI";  // pictorial-index groups by model variation
inline constexpr char BTCEPIN[] = "BTCEPIN";  // pictorial-index names
inline constexpr char BTCEPII[] = "BTCEPII";  // pictorial-index pictures
inline constexpr char BTCEAI2[] = "BTCEAI2";  // names of model-variation codes
inline constexpr char BTCEVCC[] = "BTCEVCC";  // VDS to catalogue
inline constexpr char BTCEPNM[] = "BTCEPNM";  // part names by D-code
inline constexpr char BTCECHR[] = "BTCECHR";  // hot spots on illustrations
inline constexpr char BTCEAI1[] = "BTCEAI1";  // seat, door trim and grade by model, MSC and period
inline constexpr char BTCESCR[] = "BTCESCR";  // per-catalogue code list of the illustration screen
inline constexpr char BTCEPCR[] = "BTCEPCR";  // part-number cross references
inline constexpr char BTCEPPC[] = "BTCEPPC";  // part prices
inline constexpr char BTCEBRT[] = "BTCEBRT";  // bulletin index
inline constexpr char BTCEHIS[] = "BTCEHIS";  // supersession history
inline constexpr char BTCEMKD[] = "BTCEMKD";  // folders of each CD with their update times
inline constexpr char BTCECAT[] = "BTCECAT";  // catalogue register
inline constexpr char BTCEKCT[] = "BTCEKCT";  // model/category to catalogue
inline constexpr char BTCEVCT[] = "BTCEVCT";  // VDS to CD
inline constexpr char BTCEVER[] = "BTCEVER";  // imported CDs
inline constexpr char BTCEU00[] = "BTCEU00";  // parts companies
inline constexpr char BTCEPIG[] = "BTCEPIG";  // pictorial-index groups
inline constexpr char BTCEU04[] = "BTCEU04";  // names of supersession kinds
inline constexpr char BTCEPRV[] = "BTCEPRV";  // vehicle history
inline constexpr char BTCEBMK[] = "BTCEBMK";  // bookmarks on figures
inline constexpr char BTCEJB1[] = "BTCEJB1";  // job headers
inline constexpr char BTCEJB2[] = "BTCEJB2";  // job lines
inline constexpr char BTCEMEM[] = "BTCEMEM";  // memo attachments
inline constexpr char BTCEMEC[] = "BTCEMEC";  // memo texts
inline constexpr char BTCENLI[] = "BTCENLI";  // licence plates
inline constexpr char BTCECST[] = "BTCECST";  // customers
inline constexpr char BTCEDRT[] = "BTCEDRT";  // DMS transfer format headers
inline constexpr char BTCEDRF[] = "BTCEDRF";  // files, window or program of a DMS transfer format
inline constexpr char BTCEDFM[] = "BTCEDFM";  // items of a DMS transfer format file
}  // namespace tbl

// Fields of every table, edition and market.
namespace fld {
inline constexpr char CPRID[] = "CPRID";
inline constexpr char EXTCOLCD[] = "EXTCOLCD";
inline constexpr char ITRCOLCD[] = "ITRCOLCD";
inline constexpr char MDLCD[] = "MDLCD";
inline constexpr char MSCSPCCD[] = "MSCSPCCD";
inline constexpr char PCGBLTNO[] = "PCGBLTNO";
inline constexpr char PCGIDINO[] = "PCGIDINO";
inline constexpr char PCGPCON1[] = "PCGPCON1";
inline constexpr char PCGPCONO[] = "PCGPCONO";
inline constexpr char PRTCMBID[] = "PRTCMBID";
inline constexpr char VALOFRDT[] = "VALOFRDT";
inline constexpr char VDS[] = "VDS";
inline constexpr char VIN[] = "VIN";
inline constexpr char XC20DCOD[] = "XC20DCOD";
inline constexpr char XC26ACHF[] = "XC26ACHF";
inline constexpr char XC26ACSF[] = "XC26ACSF";
inline constexpr char XC26ADDR[] = "XC26ADDR";
inline constexpr char XC26AFRA[] = "XC26AFRA";
inline constexpr char XC26AIRO[] = "XC26AIRO";
inline constexpr char XC26AKAR[] = "XC26AKAR";
inline constexpr char XC26ALAA[] = "XC26ALAA";
inline constexpr char XC26APRT[] = "XC26APRT";
inline constexpr char XC26ATOA[] = "XC26ATOA";
inline constexpr char XC26BTFL[] = "XC26BTFL";
inline constexpr char XC26BTNM[] = "XC26BTNM";
inline constexpr char XC26CDDT[] = "XC26CDDT";
inline constexpr char XC26CLHM[] = "XC26CLHM";
inline constexpr char XC26CLNM[] = "XC26CLNM";
inline constexpr char XC26CRNM[] = "XC26CRNM";
inline constexpr char XC26CTNO[] = "XC26CTNO";
inline constexpr char XC26CVER[] = "XC26CVER";
inline constexpr char XC26CYMF[] = "XC26CYMF";
inline constexpr char XC26CYYF[] = "XC26CYYF";
inline constexpr char XC26DEYM[] = "XC26DEYM";
inline constexpr char XC26DISP[] = "XC26DISP";
inline constexpr char XC26DLPR[] = "XC26DLPR";
inline constexpr char XC26DNPR[] = "XC26DNPR";
inline constexpr char XC26DPNO[] = "XC26DPNO";
inline constexpr char XC26DS50[] = "XC26DS50";
inline constexpr char XC26EBSQ[] = "XC26EBSQ";
inline constexpr char XC26ECCN[] = "XC26ECCN";
inline constexpr char XC26ECDV[] = "XC26ECDV";
inline constexpr char XC26ECED[] = "XC26ECED";
inline constexpr char XC26ECHI[] = "XC26ECHI";
inline constexpr char XC26ECHK[] = "XC26ECHK";
inline constexpr char XC26ECHR[] = "XC26ECHR";
inline constexpr char XC26ECSD[] = "XC26ECSD";
inline constexpr char XC26ECXE[] = "XC26ECXE";
inline constexpr char XC26ECXS[] = "XC26ECXS";
inline constexpr char XC26ECYE[] = "XC26ECYE";
inline constexpr char XC26ECYS[] = "XC26ECYS";
inline constexpr char XC26EDMC[] = "XC26EDMC";
inline constexpr char XC26EDST[] = "XC26EDST";
inline constexpr char XC26EDTD[] = "XC26EDTD";
inline constexpr char XC26EDTK[] = "XC26EDTK";
inline constexpr char XC26EDTZ[] = "XC26EDTZ";
inline constexpr char XC26EFKB[] = "XC26EFKB";
inline constexpr char XC26EFMT[] = "XC26EFMT";
inline constexpr char XC26EFNO[] = "XC26EFNO";
inline constexpr char XC26EFPT[] = "XC26EFPT";
inline constexpr char XC26EHIK[] = "XC26EHIK";
inline constexpr char XC26EIBN[] = "XC26EIBN";
inline constexpr char XC26EIEC[] = "XC26EIEC";
inline constexpr char XC26EIEI[] = "XC26EIEI";
inline constexpr char XC26ELIN[] = "XC26ELIN";
inline constexpr char XC26EOEP[] = "XC26EOEP";
inline constexpr char XC26EOMX[] = "XC26EOMX";
inline constexpr char XC26EOSP[] = "XC26EOSP";
inline constexpr char XC26EPGR[] = "XC26EPGR";
inline constexpr char XC26EQT2[] = "XC26EQT2";
inline constexpr char XC26ERLN[] = "XC26ERLN";
inline constexpr char XC26ERNM[] = "XC26ERNM";
inline constexpr char XC26ERNO[] = "XC26ERNO";
inline constexpr char XC26ERTY[] = "XC26ERTY";
inline constexpr char XC26ESEN[] = "XC26ESEN";
inline constexpr char XC26ESND[] = "XC26ESND";
inline constexpr char XC26ESNO[] = "XC26ESNO";
inline constexpr char XC26ESPS[] = "XC26ESPS";
inline constexpr char XC26ESQ2[] = "XC26ESQ2";
inline constexpr char XC26ESQ3[] = "XC26ESQ3";
inline constexpr char XC26ESQ4[] = "XC26ESQ4";
inline constexpr char XC26ESTD[] = "XC26ESTD";
inline constexpr char XC26ETAN[] = "XC26ETAN";
inline constexpr char XC26EUGM[] = "XC26EUGM";
inline constexpr char XC26EUGN[] = "XC26EUGN";
inline constexpr char XC26EUGR[] = "XC26EUGR";
inline constexpr char XC26EWTT[] = "XC26EWTT";
inline constexpr char XC26EYKB[] = "XC26EYKB";
inline constexpr char XC26FTNM[] = "XC26FTNM";
inline constexpr char XC26GHKB[] = "XC26GHKB";
inline constexpr char XC26GPCG[] = "XC26GPCG";
inline constexpr char XC26GRDD[] = "XC26GRDD";
inline constexpr char XC26HDSF[] = "XC26HDSF";
inline constexpr char XC26HDSK[] = "XC26HDSK";
inline constexpr char XC26HNKK[] = "XC26HNKK";
inline constexpr char XC26HPNK[] = "XC26HPNK";
inline constexpr char XC26HPNO[] = "XC26HPNO";
inline constexpr char XC26IDNM[] = "XC26IDNM";
inline constexpr char XC26ILFL[] = "XC26ILFL";
inline constexpr char XC26JBNO[] = "XC26JBNO";
inline constexpr char XC26KAR[] = "XC26KAR";
inline constexpr char XC26KJ20[] = "XC26KJ20";
inline constexpr char XC26KJCD[] = "XC26KJCD";
inline constexpr char XC26KJIF[] = "XC26KJIF";
inline constexpr char XC26LCNO[] = "XC26LCNO";
inline constexpr char XC26LFYN[] = "XC26LFYN";
inline constexpr char XC26LTNM[] = "XC26LTNM";
inline constexpr char XC26MKCD[] = "XC26MKCD";
inline constexpr char XC26MKNM[] = "XC26MKNM";
inline constexpr char XC26MKTM[] = "XC26MKTM";
inline constexpr char XC26MV01[] = "XC26MV01";
inline constexpr char XC26MV02[] = "XC26MV02";
inline constexpr char XC26MVCD[] = "XC26MVCD";
inline constexpr char XC26MVCT[] = "XC26MVCT";
inline constexpr char XC26MVKJ[] = "XC26MVKJ";
inline constexpr char XC26MVT1[] = "XC26MVT1";
inline constexpr char XC26OPT1[] = "XC26OPT1";
inline constexpr char XC26PGNM[] = "XC26PGNM";
inline constexpr char XC26PINM[] = "XC26PINM";
inline constexpr char XC26PN12[] = "XC26PN12";
inline constexpr char XC26PN30[] = "XC26PN30";
inline constexpr char XC26PNF1[] = "XC26PNF1";
inline constexpr char XC26POST[] = "XC26POST";
inline constexpr char XC26PRNM[] = "XC26PRNM";
inline constexpr char XC26PSNO[] = "XC26PSNO";
inline constexpr char XC26QTY2[] = "XC26QTY2";
inline constexpr char XC26QTYK[] = "XC26QTYK";
inline constexpr char XC26RLKB[] = "XC26RLKB";
inline constexpr char XC26SKSU[] = "XC26SKSU";
inline constexpr char XC26SLSU[] = "XC26SLSU";
inline constexpr char XC26SYCD[] = "XC26SYCD";
inline constexpr char XC26TEL1[] = "XC26TEL1";
inline constexpr char XC26TEL2[] = "XC26TEL2";
inline constexpr char XC26TKCL[] = "XC26TKCL";
inline constexpr char XC26TKT1[] = "XC26TKT1";
inline constexpr char XC26TPCD[] = "XC26TPCD";
inline constexpr char XC26UPTM[] = "XC26UPTM";
inline constexpr char XC26ZKKB[] = "XC26ZKKB";
inline constexpr char XCMBHNNM[] = "XCMBHNNM";
inline constexpr char XTOKUICD[] = "XTOKUICD";
}  // namespace fld

// Indexes ("PK" is the primary index of every table).
namespace idx {
inline constexpr char AIC[] = "AIC";
inline constexpr char BTCECAT_2ND[] = "BTCECAT_2ND";
inline constexpr char CATALL[] = "CATALL";
inline constexpr char FLCHR[] = "FLCHR";
inline constexpr char GENERAL[] = "GENERAL";
inline constexpr char MDLMSC[] = "MDLMSC";
inline constexpr char PARTS[] = "PARTS";
inline constexpr char PCGPCONO[] = "PCGPCONO";
inline constexpr char PICINDEX[] = "PICINDEX";
inline constexpr char PK[] = "PK";
inline constexpr char PNEUGR[] = "PNEUGR";
inline constexpr char SECTION[] = "SECTION";
inline constexpr char UPTM[] = "UPTM";
inline constexpr char VDS[] = "VDS";
inline constexpr char VINEDST[] = "VINEDST";
inline constexpr char XC20DCOD[] = "XC20DCOD";
inline constexpr char XC26AKAR[] = "XC26AKAR";
inline constexpr char XC26APRT[] = "XC26APRT";
}  // namespace idx

}  // namespace tarvo::db
