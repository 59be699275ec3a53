// The rows every new data file starts with: the coded lookup lists, currencies with starting rates against
// the US dollar (the rate download replaces them), countries, the text-message service's status codes and
// the categories and sub-categories, among them the reserved rows the program finds by id or by name.
#include "qmschema.h"

namespace qm::schema {

const std::vector<LookupRow>& lookupRows()
{
    static const std::vector<LookupRow> rows = {
        // Several forms select the second entry of a list as its default (index 1 in the list's order), so
        // each list puts its most usual choice there.
        // 1 loan interest type, shown by name (2 fixed rate; new loans default to 1)
        {1, 1, "Variable rate"}, {1, 2, "Fixed rate"}, {1, 3, "Tracker rate"}, {1, 4, "Discounted rate"},
        {1, 5, "Capped rate"},
        // 2 tenant status
        {2, 1, "Current tenant"}, {2, 2, "Not a tenant"}, {2, 3, "Prospective tenant"}, {2, 4, "Former tenant"},
        {2, 5, "Rejected applicant"},
        // 3 payment frequency: only the codes the next-date rule can step, and -1 for a one-off payment
        {3, -1, "One-off"}, {3, 1, "Yearly"}, {3, 2, "Every six months"}, {3, 3, "Every two months"},
        {3, 7, "Every two weeks"}, {3, 12, "Monthly"}, {3, 13, "Every four weeks"}, {3, 52, "Weekly"},
        {3, 365, "Daily"},
        // 4 agreement type (1 is the default type)
        {4, 1, "Assured shorthold tenancy"}, {4, 2, "Assured tenancy"}, {4, 3, "Company let"},
        {4, 4, "Licence to occupy"}, {4, 5, "Holiday let"}, {4, 6, "Commercial lease"}, {4, 7, "Other"},
        // 5 condition
        {5, 1, "Excellent"}, {5, 2, "Good"}, {5, 3, "Fair"}, {5, 4, "Poor"}, {5, 5, "Needs repair"},
        // 6 task status (1 open, 3 deferred, 5 and 6 done; 6 is set at 100 per cent)
        {6, 1, "Not started"}, {6, 2, "In progress"}, {6, 3, "Deferred"}, {6, 4, "Waiting on someone else"},
        {6, 5, "Cancelled"}, {6, 6, "Completed"},
        // 7 priority and importance (1 low, 2 normal, 3 high)
        {7, 1, "Low"}, {7, 2, "Normal"}, {7, 3, "High"},
        // 8 heating type
        {8, 1, "None"}, {8, 2, "Gas central heating"}, {8, 3, "Oil central heating"},
        {8, 4, "Electric storage heaters"}, {8, 5, "Electric panel heaters"}, {8, 6, "Heat pump"},
        {8, 7, "Solid fuel"}, {8, 8, "Communal heating"}, {8, 9, "Other"},
        // 9 property type, shown by name
        {9, 1, "(Not specified)"}, {9, 2, "Apartment or flat"}, {9, 3, "Detached house"},
        {9, 4, "Semi-detached house"}, {9, 5, "Terraced house"}, {9, 6, "End-of-terrace house"},
        {9, 7, "Maisonette"}, {9, 8, "Bungalow"}, {9, 9, "Studio flat"}, {9, 10, "House in multiple occupation"},
        {9, 11, "Block of flats"}, {9, 12, "Commercial property"}, {9, 13, "Land"}, {9, 14, "Other"},
        // 10 lease type
        {10, 1, "Freehold"}, {10, 2, "Leasehold"}, {10, 3, "Share of freehold"}, {10, 4, "Commonhold"},
        // 14 loan type, shown by name (1 and 3 pay interest only; new loans default to 2)
        {14, 1, "Interest only"}, {14, 2, "Repayment"}, {14, 3, "Offset (interest only)"},
        {14, 4, "Part and part"},
        // 15 depreciation type
        {15, 1, "None"}, {15, 2, "Percentage a year"}, {15, 3, "Fixed amount a year"},
        // 17 asset type: codes run from 1 without gaps (the allocation report relies on it); 1 makes a
        // property, 4 is a cash or bank account
        {17, 1, "Property"}, {17, 2, "Shares"}, {17, 3, "Bonds and gilts"}, {17, 4, "Cash or Bank Account"},
        {17, 5, "Cash or Savings"}, {17, 6, "Unit trusts and funds"}, {17, 7, "Pension"},
        {17, 8, "Other asset"},
        // 18 transaction type (the export joins on it, so every type a transaction can hold has a row)
        {18, 2, "Money in"}, {18, 3, "Money out"}, {18, 4, "Capital cost"}, {18, 6, "Valuation"},
        {18, 9, "Loan payment"},
        // 19 room (the text is stored)
        {19, 1, "Hall"}, {19, 2, "Living room"}, {19, 3, "Dining room"}, {19, 4, "Kitchen"},
        {19, 5, "Utility room"}, {19, 6, "Bedroom 1"}, {19, 7, "Bedroom 2"}, {19, 8, "Bedroom 3"},
        {19, 9, "Bedroom 4"}, {19, 10, "Bathroom"}, {19, 11, "En-suite"}, {19, 12, "Cloakroom"},
        {19, 13, "Landing"}, {19, 14, "Study"}, {19, 15, "Conservatory"}, {19, 16, "Loft"}, {19, 17, "Garage"},
        {19, 18, "Garden"}, {19, 19, "Cellar"}, {19, 20, "Other"},
    };
    return rows;
}

const std::vector<CurrencyRow>& currencyRows()
{
    static const std::vector<CurrencyRow> rows = {
        {1, "ARS", "Argentine peso", "$", 870.0},
        {2, "AUD", "Australian dollar", "A$", 1.52},
        {3, "BGN", "Bulgarian lev", "лв", 1.80},
        {4, "BHD", "Bahraini dinar", "BD", 0.376},
        {5, "BRL", "Brazilian real", "R$", 5.0},
        {6, "CAD", "Canadian dollar", "C$", 1.36},
        {7, "CHF", "Swiss franc", "CHF", 0.88},
        {8, "CLP", "Chilean peso", "$", 940.0},
        {9, "CNY", "Chinese yuan", "¥", 7.2},
        {10, "COP", "Colombian peso", "$", 3900.0},
        {11, "CZK", "Czech koruna", "Kč", 23.0},
        {12, "DKK", "Danish krone", "kr", 6.9},
        {13, "EGP", "Egyptian pound", "E£", 48.0},
        {14, "EUR", "Euro", "€", 0.92},
        {15, "HKD", "Hong Kong dollar", "HK$", 7.8},
        {16, "HUF", "Hungarian forint", "Ft", 360.0},
        {17, "IDR", "Indonesian rupiah", "Rp", 15800.0},
        {18, "ILS", "Israeli new shekel", "₪", 3.7},
        {19, "INR", "Indian rupee", "₹", 83.0},
        {20, "ISK", "Icelandic króna", "kr", 138.0},
        {21, "JPY", "Japanese yen", "¥", 150.0},
        {22, "KES", "Kenyan shilling", "KSh", 130.0},
        {23, "KRW", "South Korean won", "₩", 1330.0},
        {24, "GBP", "Pound sterling", "£", 0.79},
        {25, "KWD", "Kuwaiti dinar", "KD", 0.31},
        {26, "LKR", "Sri Lankan rupee", "Rs", 300.0},
        {27, "MAD", "Moroccan dirham", "DH", 10.0},
        {28, "MXN", "Mexican peso", "$", 17.0},
        {29, "MYR", "Malaysian ringgit", "RM", 4.7},
        {30, "NGN", "Nigerian naira", "₦", 1500.0},
        {31, "NOK", "Norwegian krone", "kr", 10.6},
        {32, "NZD", "New Zealand dollar", "NZ$", 1.64},
        {33, "OMR", "Omani rial", "OR", 0.385},
        {34, "PHP", "Philippine peso", "₱", 56.0},
        {35, "PKR", "Pakistani rupee", "Rs", 280.0},
        {36, "PLN", "Polish złoty", "zł", 4.0},
        {37, "QAR", "Qatari riyal", "QR", 3.64},
        {38, "RON", "Romanian leu", "lei", 4.6},
        {39, "RSD", "Serbian dinar", "din", 108.0},
        {40, "SAR", "Saudi riyal", "SR", 3.75},
        {41, "SEK", "Swedish krona", "kr", 10.5},
        {42, "SGD", "Singapore dollar", "S$", 1.34},
        {43, "THB", "Thai baht", "฿", 35.0},
        {44, "TRY", "Turkish lira", "₺", 32.0},
        {45, "TWD", "New Taiwan dollar", "NT$", 31.5},
        {46, "UAH", "Ukrainian hryvnia", "₴", 39.0},
        {47, "VND", "Vietnamese đồng", "₫", 24500.0},
        {48, "ZAR", "South African rand", "R", 18.5},
        {49, "ZMW", "Zambian kwacha", "ZK", 26.0},
        {50, "JMD", "Jamaican dollar", "J$", 155.0},
        {51, "BBD", "Barbadian dollar", "Bds$", 2.0},
        {52, "BSD", "Bahamian dollar", "B$", 1.0},
        {53, "BMD", "Bermudian dollar", "BD$", 1.0},
        {54, "KYD", "Cayman Islands dollar", "CI$", 0.83},
        {55, "TTD", "Trinidad and Tobago dollar", "TT$", 6.8},
        {56, "XCD", "East Caribbean dollar", "EC$", 2.7},
        {57, "FJD", "Fijian dollar", "FJ$", 2.25},
        {58, "MUR", "Mauritian rupee", "Rs", 46.0},
        {59, "GHS", "Ghanaian cedi", "GH₵", 15.0},
        {60, "TZS", "Tanzanian shilling", "TSh", 2550.0},
        {61, "UGX", "Ugandan shilling", "USh", 3800.0},
        {62, "JOD", "Jordanian dinar", "JD", 0.709},
        {63, "GIP", "Gibraltar pound", "£", 0.79},
        {64, "FKP", "Falkland Islands pound", "£", 0.79},
        {65, "SHP", "Saint Helena pound", "£", 0.79},
        {66, "ANG", "Netherlands Antillean guilder", "ƒ", 1.79},
        {67, "AWG", "Aruban florin", "ƒ", 1.79},
        {68, "USD", "US dollar", "$", 1.0},
        {69, "PEN", "Peruvian sol", "S/", 3.75},
        {70, "DOP", "Dominican peso", "RD$", 59.0},
        {71, "BDT", "Bangladeshi taka", "৳", 110.0},
        {72, "NPR", "Nepalese rupee", "Rs", 133.0},
        {73, "MVR", "Maldivian rufiyaa", "Rf", 15.4},
        {74, "SCR", "Seychellois rupee", "SR", 13.5},
        {75, "BZD", "Belize dollar", "BZ$", 2.0},
        {76, "AED", "UAE dirham", "AED", 3.67},
    };
    return rows;
}

const std::vector<CountryRow>& countryRows()
{
    static const std::vector<CountryRow> rows = {
        {1, "Argentina"}, {2, "Australia"}, {3, "Austria"}, {4, "Belgium"}, {5, "Brazil"}, {6, "Bulgaria"},
        {7, "Canada"}, {8, "Chile"}, {9, "China"}, {10, "Croatia"}, {11, "Cyprus"}, {12, "Czech Republic"},
        {13, "Denmark"}, {14, "Egypt"}, {15, "Estonia"}, {16, "Finland"}, {17, "France"}, {18, "Germany"},
        {19, "Gibraltar"}, {20, "Greece"}, {21, "Guernsey"}, {22, "Hong Kong"}, {23, "Hungary"},
        {24, "Iceland"}, {25, "India"}, {26, "Ireland"}, {27, "Isle of Man"}, {28, "Israel"}, {29, "Italy"},
        {30, "Japan"}, {31, "Jersey"}, {32, "Latvia"}, {33, "Lithuania"}, {34, "Luxembourg"}, {35, "Malta"},
        {36, "United Kingdom"}, {37, "Mexico"}, {38, "Netherlands"}, {39, "New Zealand"}, {40, "Norway"},
        {41, "Poland"}, {42, "Portugal"}, {43, "Romania"}, {44, "Singapore"}, {45, "Slovakia"},
        {46, "Slovenia"}, {47, "South Africa"}, {48, "Spain"}, {49, "Sweden"}, {50, "Switzerland"},
        {51, "Thailand"}, {52, "Turkey"}, {53, "United Arab Emirates"}, {54, "United States"},
        {55, "Barbados"}, {56, "Bahamas"}, {57, "Bermuda"}, {58, "Cayman Islands"}, {59, "Jamaica"},
        {60, "Kenya"}, {61, "Malaysia"}, {62, "Morocco"}, {63, "Nigeria"}, {64, "Pakistan"},
        {65, "Philippines"}, {66, "Saudi Arabia"}, {67, "South Korea"}, {68, "Sri Lanka"}, {69, "Taiwan"},
        {70, "Ukraine"}, {71, "Vietnam"}, {72, "Ghana"}, {73, "Mauritius"}, {74, "Qatar"}, {75, "Bahrain"},
        {76, "Kuwait"}, {77, "Oman"}, {78, "Jordan"}, {79, "Indonesia"}, {80, "Serbia"},
    };
    return rows;
}

const std::vector<SmsCodeRow>& smsCodeRows()
{
    static const std::vector<SmsCodeRow> rows = {
        {-1, "The text-message service could not be reached"},
        {0, "Unknown message reference"},
        {1, "Message accepted and waiting to be sent"},
        {2, "Message sent to the mobile network"},
        {3, "Message delivered to the phone"},
        {4, "Delivery failed: the phone could not be reached"},
        {5, "Delivery failed: the message expired before delivery"},
        {6, "Delivery failed: rejected by the mobile network"},
        {7, "Not sent: not enough credit on the account"},
        {8, "Not sent: the number is not valid"},
        {9, "Not sent: the user name or password was not accepted"},
    };
    return rows;
}

const std::vector<CategoryRow>& categoryRows()
{
    // Category types: 1 journal entry, 2 income, 3 expense, 6 special (rows the program writes itself: no
    // report lists them and no one picks them by hand), 7 contact type. Ids 2, 12, 29, 315, 414, 430 and 435 are
    // fixed (the program presets or finds them by id); the others are free but never change. The taxable
    // income categories are tax-related; the refundable deposit (held, not earned) and sale proceeds (a
    // capital gain) are not. "Improvements" is the capital spend that adjusts a holding's purchase cost.
    static const std::vector<CategoryRow> rows = {
        // income
        {12, "Rent", 2, false, true, false},
        {315, "Refundable deposit", 2, false, false, false},
        {13, "Service charges received", 2, false, true, false},
        {14, "Interest received", 2, false, true, false},
        {15, "Dividends", 2, false, true, false},
        {16, "Insurance claims", 2, false, true, false},
        {17, "Sale proceeds", 2, false, false, false},
        {18, "Other income", 2, false, true, false},
        // expense
        {2, "Maintenance", 3, false, true, false},
        {3, "Insurance", 3, false, true, false},
        {4, "Letting agent fees", 3, false, true, false},
        {5, "Utilities", 3, false, true, false},
        {6, "Council tax", 3, false, true, false},
        {7, "Ground rent and charges", 3, false, true, false},
        {8, "Professional fees", 3, false, true, false},
        {9, "Safety certificates", 3, false, true, false},
        {10, "Advertising", 3, false, true, false},
        {11, "Travel", 3, false, true, false},
        {19, "Bank charges", 3, false, true, false},
        {20, "Furnishings", 3, false, false, false},
        {21, "Improvements", 3, false, false, true},
        {22, "Deposit refunded", 3, false, false, false},
        {23, "Office costs", 3, false, true, false},
        {24, "Other expenses", 3, false, false, false},
        // journal categories
        {40, "Complaint", 1, false, false, false},
        {41, "General", 1, false, false, false},
        {42, "Inspection", 1, false, false, false},
        {43, "Letter", 1, false, false, false},
        {44, "Meeting", 1, false, false, false},
        {45, "Phone call", 1, false, false, false},
        {46, "Repair", 1, false, false, false},
        {47, "Viewing", 1, false, false, false},
        // contact types
        {29, "Tenant", 7, false, false, false},
        {30, "Accountant", 7, false, false, false},
        {31, "Contractor", 7, false, false, false},
        {32, "Insurer", 7, false, false, false},
        {33, "Letting Agent", 7, false, false, false},
        {34, "Solicitor", 7, false, false, false},
        {35, "Supplier", 7, false, false, false},
        {36, "Other contact", 7, false, false, false},
        // the trades the contact page's quick-type and view menus name
        {48, "Builder", 7, false, false, false},
        {49, "Surveyor", 7, false, false, false},
        {50, "Plumber", 7, false, false, false},
        {51, "Electrician", 7, false, false, false},
        {52, "Gardener", 7, false, false, false},
        {53, "Handyman", 7, false, false, false},
        // reserved rows the program relies on
        {414, "Acquisition cost[special]", 6, true, false, false},
        {430, "Loan payment[special]", 3, true, true, false},
        {435, "Valuation change[special]", 6, true, false, false},
        {436, "Account Adjustment", 6, true, false, false},
        {437, "Lender", 7, true, false, false},
        {438, "SMS text sent", 1, true, false, false},
    };
    return rows;
}

const std::vector<SubcategoryRow>& subcategoryRows()
{
    static const std::vector<SubcategoryRow> rows = {
        // maintenance
        {1, 2, "Plumbing", false, true}, {2, 2, "Electrical", false, true}, {3, 2, "Heating and boiler", false, true},
        {4, 2, "Decorating", false, true}, {5, 2, "Roofing", false, true}, {6, 2, "Garden", false, true},
        {7, 2, "Cleaning", false, true}, {8, 2, "Appliances", false, true}, {9, 2, "General repairs", false, true},
        // insurance
        {10, 3, "Buildings", false, true}, {11, 3, "Contents", false, true}, {12, 3, "Rent guarantee", false, true},
        {13, 3, "Landlord liability", false, true},
        // letting agent fees
        {14, 4, "Management fees", false, true}, {15, 4, "Tenant finding fees", false, true},
        {16, 4, "Inventory and check-out", false, true},
        // utilities
        {17, 5, "Gas", false, true}, {18, 5, "Electricity", false, true}, {19, 5, "Water", false, true},
        {20, 5, "Broadband and TV licence", false, true},
        // professional fees
        {21, 8, "Accountancy", false, true}, {22, 8, "Legal fees", false, true},
        {23, 8, "Surveys and valuations", false, true},
        // safety certificates
        {24, 9, "Gas safety", false, true}, {25, 9, "Electrical safety", false, true},
        {26, 9, "Energy performance", false, true}, {27, 9, "Fire safety", false, true},
        // rent
        {28, 12, "Rent arrears paid", false, true},
        // loan payment: the interest is an expense; the capital repayment is no expense and no category
        // report counts it
        {291, 430, "Interest", true, true},
        {292, 430, "Capital", true, false},
    };
    return rows;
}

} // namespace qm::schema
