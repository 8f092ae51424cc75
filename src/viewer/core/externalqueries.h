// The two queries on the external dealer database (ExtDB) that take the place of the local price
// and supersession tables when the settings switch them on ("ExternalData": External = "1" and
// Price = "1", or SuperSession = "1"). The parameter is the part number.
#pragma once

namespace tarvo {

// One row per item: XC26PN12, XC26HNKK, XC26ACSF, XC26ACHF.
inline constexpr const char* kExternalPriceQuery =
    "SELECT\n"
    "  PART_NBR AS XC26PN12, LIST_PRICE AS XC26HNKK,\n"
    "  '' AS XC26ACSF, '' AS XC26ACHF\n"
    "FROM PARFA400\n"
    "WHERE PART_NBR = $1";

// One row per step: XC26HPNO, XC26ESQ2, XC26DPNO, XC26QTY2, PRTCMBID, XC26ZKKB, XC20DCOD.
inline constexpr const char* kExternalSupersessionQuery =
    "SELECT\n"
    "  IS_REPLACED_BY AS XC26HPNO, 1 AS XC26ESQ2,\n"
    "  PART_NBR AS XC26DPNO, 1 AS XC26QTY2,\n"
    "  SUPERSESSION_TYPE AS PRTCMBID,\n"
    "  0 AS XC26ZKKB, PART_D_CODE AS XC20DCOD\n"
    "FROM PARFA400\n"
    "WHERE IS_REPLACED_BY = $1";

}  // namespace tarvo
