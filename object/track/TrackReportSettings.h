// Our own choices for the bill of materials page: where the three logos link to and the rights
// notice at its foot. The page is written in Windows-1252, so the notice is too.
#pragma once

constexpr const char* REPORT_PUBLISHER_ADDRESS = "http://www.ferrolan.example/publisher/";
constexpr const char* REPORT_DEVELOPER_ADDRESS = "http://www.ferrolan.example/developer/";
constexpr const char* REPORT_BRAND_ADDRESS = "http://www.ferrolan.example/track/";
// \xA9 is the copyright sign in Windows-1252.
constexpr const char* REPORT_RIGHTS_NOTICE = "Ferrolan \xA9 2026. All rights reserved.";
