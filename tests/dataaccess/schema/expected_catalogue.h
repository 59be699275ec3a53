// The data file's tables and columns as the design lists them, written out by hand (not derived from the
// schema code), so that the catalogue test can catch a column that was dropped, misspelt, mistyped or sized
// below its input limit. "Text(n)" means a text column whose input limit is n; "Text" a text column without a
// stated limit.
#pragma once

namespace qm::test {

// Each entry is a table name, a colon and comma-separated pairs of column and type, and may run on
// over indented lines. HOLDINGS is shorthand and not a column: tblProperties and tblAssets end
// with the bare word, and its own entry lists the 28 columns they share. tblAssets, for example,
// has 5 columns of its own and so 33 in all. A reader must expand the word and must not take
// HOLDINGS for a table. The whole list is one raw string, so a comment inside it would become
// data, and the compiler won't notice a mistyped entry.
inline constexpr const char* kExpectedCatalogue = R"(
System: Version Text, UIP Text(100)
lutSelectionLookup: Type Long, Value Long, Display Text
lutISOCurrency: Value Long, Display Text, Description Text, Symbol Text, DollarRate Double
lutISOCountry: Value Long, Display Text
tblSMSCodes: ResponseCode Long, ResponseMeaning Text

tblSettings: DefaultCurrency Long, DefaultOwnerID Long, DefaultAutoRemindInterval Long, DefaultTaxYearStart Date,
  DefaultInflation Double, DefaultAnnuityRate Double, DefaultRetirementYear Long, DefaultDesiredRetirementIncome Double,
  DefaultRetirementAge Long, DefaultRetirementCurrentAge Integer, DefaultShowTips YesNo, DefaultStartupForm Text,
  DefaultGrowthForUnspecified Double, DefaultLastForm YesNo, DefaultCountry Long, DefaultViewerLargeIcons YesNo,
  DefaultLastTreeView Integer, DefaultLastTransAcc Long, DefaultAutoInvoiceNumber YesNo, DefaultLastInvoiceNumber Long,
  DefaultHideTaxField YesNo, DefaultHomeCurrency Long, DefaultVATRate Double, DefaultInvoicePrefix Text,
  DefaultPaymentTerms Long, DefaultBrowserInNewWindow YesNo, DefaultCopyLettersToDatastore YesNo,
  DefaultInvoiceTemplate Text, DefaultLateRentReminder Double, DefaultRepresentedCheque Double, SMSMyNumber Text,
  SMSUsername Text, SMSPassword Text(100), ProxyInUse YesNo, ProxyServerName Text, ProxyUsername Text,
  ProxyPassword Text(100), DefaultPhoneCountryCode Text, OnlineUsername Text, OnlinePassword Text(100),
  DefaultCompressionDays Long, DefaultCompressionActive YesNo, DefaultLastCompressed Date, FormStartupTop Single,
  FormStartupLeft Single, FormStartupWidth Single, FormStartupHeight Single, NextTranAcc Long,
  LastRegionValuationDate Date

tblProperties: PropertyID AutoNumber, PropertyName Text(50), Address1 Text(50), Address2 Text(50), City Text(15),
  County Text(25), Postcode Text(10), Country Long, PropertyType Long, HeatingType Long, Condition Long,
  LeaseType Long, Bedrooms Byte, Garden YesNo, IsContainer YesNo, SubUnitOfPropertyID Long, FireCompliantDate Date,
  GasCompliantDate Date, ElectricalCompliantDate Date, AvailableToRentFrom Date, BuildingExpiryDate Date,
  ContentsExpiryDate Date, LeaseExpiryDate Date, BuildingInsurance Text(50), ContentsInsurance Text(50),
  BuildingInsuranceAmount Double, ContentsInsuranceAmount Double, BuildingInsuranceCertRec YesNo,
  ContentsInsuranceCertRec YesNo, BuildingInsuranceContactID Long, ContentsInsuranceContactID Long,
  DesiredRent Double, DesiredRentFreq Long, FireCompliantReminderID Long, GasCompliantReminderID Long,
  ElectricalCompliantReminderID Long, AvailableToRentFromReminderID Long, ContentsExpiryReminderID Long,
  BuildingExpiryReminderID Long, AgreementID Long, Active YesNo, HOLDINGS

tblAssets: AssetID AutoNumber, AssetName Text(50), AssetType Long, MaturityDate Date, Active YesNo, HOLDINGS

HOLDINGS: TransactionAccountID Long, CurrentValue Double, CurrentValueDate Date, PurchaseCost Double,
  OpeningBalance Double, AquisitionDate Date, Currency Long, OwnerID Long, ProviderID Long, ManagedByID Long,
  AccountNumber Text(20), SortCode Text(20), TaxDeductable YesNo, AgencySaleFee Double, CapitalAppreciation Double,
  IncomeAppreciation Double, EstimatedIncome Double, EstimatedCosts Double, RentalIncome Double,
  DividendIncome Double, InterestIncome Double, OtherIncome Double, ServiceExpense Double, RepairExpense Double,
  LegalAdminExpense Double, OtherExpense Double, EstimatedExpenses Double, Notes Text(255)

tblAgreements: AgreementID AutoNumber, PropertyID Long, Filed YesNo, AgreementActive YesNo, AgreementType Long,
  StartDate Date, EndDate Date, Notice Double, BreakClause YesNo, RentalAmount Double, PaymentsPerYear Long,
  RentInAdvanceFlag YesNo, NextRentDue Date, Signatory1ContactID Long, Signatory2ContactID Long,
  Referee1ContactID Long, Referee2ContactID Long, Reference1TakenUp Date, Reference2TakenUp Date,
  Reference1Accepted Date, Reference2Accepted Date, StartGasReading Double, StartElectricityReading Double,
  OtherReading Double, EndGasReading Double, EndElectricityReading Double, EndOtherReading Double,
  AgreementNotes Text(200)

tblPortfolioList: PortfolioID AutoNumber, PortfolioName Text(50)
tblPortfolioContents: RecordID AutoNumber, PortfolioID Long, PropertyID Long, AssetID Long, LoanID Long

tblLoans: LoanID AutoNumber, DisplayName Text(50), TransactionAccountID Long, LenderID Long, PropertyID Long,
  AssetID Long, PortfolioID Long, InitialLoanAmount Double, AmountOutstanding Double, OpeningBalance Double,
  InterestRate Double, Term Long, StartDate Date, CurrentPaymentTerm Double, CurrentPaymentBasis Double,
  LoanStyle Long, InterestNature Long, InterestCalculationPeriod Long, PaymentDayNumber Long, Currency Long,
  CanOverpayFlag YesNo, CanUnderpayFlag YesNo, AutoEnterPaymentsFlag YesNo, Active YesNo, DiscountPeriodEnds Date,
  DiscountRate Double, RedemptionPenaltyData Text, TotalStartupFees Double, TotalOtherCosts Double,
  BalloonAmount Double, CapRate Double, LowerLimitRate Double, AccountNumber Text(20), Notes Text(255),
  OwnerID Long

tblInventory: InventoryID AutoNumber, PropertyID Long, Description Text(100), Room Text, Condition Long,
  Value Double, Currency Long, DepreciationType Long, Depreciator Double, UsefulLife Double, PurchaseDate Date,
  PurchaseCost Double, PurchasedFromID Long, WarrantyProviderID Long, WarrantyContract Text(20),
  SerialNumber Text(20), Make Text(20), Model Text(20), WarrantyExpires Date, RegulationsCompliant YesNo,
  Notes Text(150)

tblKeys: KEY AutoNumber, PropertyID Long, KeyNumber Text, KeyType Text, KeySerial Text, AlarmCode Text(15),
  PresentLocation Text(50), KeyOut YesNo, Notes Text(150)

tblImages: ImageID AutoNumber, ImageName Text, ImageComments Text, AssociationType Integer, AssociationID Long,
  ImageItemPath Text

tblTransactions: TransactionID AutoNumber, AccountID Long, Type Long, Amount Double, VAT Double,
  TransactionDate Date, CounterpartyID Long, CategoryID Long, SubcategoryID Long, ProjectID Long,
  PaymentType Text(14), Notes Text(50), Invoice Text(10), Ref Text, Subaccount Text(5), InformationOnly YesNo,
  UnConfirmed YesNo, Flagged YesNo, ReconciledStatus Text(1), SpID Long

tblCategory: CategoryID AutoNumber, Display Text(25), CategoryType Long, Reserved YesNo, TaxDeductable YesNo,
  PurchaseCostAdj YesNo
tblSubcategory: SubcategoryID AutoNumber, CategoryID Long, Display Text, Reserved YesNo, TaxDeductable YesNo

tblScheduledItems: ScheduleID AutoNumber, Type Long, AccountID Long, CounterpartyID Long, CategoryID Long,
  SubcategoryID Long, Amount Double, Outstanding Double, VAT Double, TransactionDate Date, Notes Text(50),
  Invoice Text, InformationOnly YesNo, UnConfirmed YesNo, Flagged YesNo, Frequency Long, RemainingInstances Long,
  MissedInstances Long, LastPaid Date, Currency Long

tblAutoTasks: AutoTaskID AutoNumber, TaskType Long, Active YesNo, Frequency Long, NextRunDate Date,
  LastRunDate Date, Notes Text, Param1 Double, Param2 Double, Param3 Double, Param4 Double, Param5 Double

tblContacts: ContactID AutoNumber, DisplayName Text(50), Title Text, FirstName Text(30), LastName Text(30),
  Salutation Text(50), CompanyName Text(50), Address1 Text(25), Address2 Text(25), City Text(15), County Text(15),
  Postcode Text(10), Country Long, HomePhone Text(20), BusinessPhone Text(20), MobilePhone Text(20), Fax Text(20),
  Email1 Text(100), Email2 Text(100), WebSite Text(100), ContactType Long, TenantStatus Long, Quality Long,
  ContractorFlag YesNo, VATRegistered YesNo, SmokerFlag YesNo, PetsFlag YesNo, ChildrenFlag YesNo,
  VATNumber Text(50), PropertyID Long, BankName Text(20), BankBranch Text(100), BankSortCode Text(12),
  BankAccountNumber Text(15), Notes Text(200)

tblTasks: TaskID AutoNumber, Description Text(100), Priority Long, Status Long, Completed Long, DueDateTime Date,
  StartDateTime Date, JobDateTime Date, ReminderDateTime Date, PropertyID Long, ProjectID Long, Milestone YesNo,
  QuoteContactID1 Long, QuoteContactID2 Long, QuoteContactID3 Long, EstimatedCost1 Double, EstimatedCost2 Double,
  EstimatedCost3 Double, QuoteComment1 Text(40), QuoteComment2 Text(40), QuoteComment3 Text(40),
  EstimatedCost Double, ActualCost Double, AssignedTo Long, JobContact Text(40), JobAccess Text(40),
  ContractorRef Text(40), Notes Text(150), TaskColour Long, Duration Double, DurationQualifier Long

tblProjects: ProjectID AutoNumber, ProjectName Text, Currency Long, ProjectType Text, Archived YesNo,
  Milestone YesNo

tblJournal: JournalID AutoNumber, Timestamp Date, Importance Long, PropertyID Long, CategoryID Long,
  SubcategoryID Long, ContactID Long, Notes Text(200), MessageRef Text

tblInvoices: InvoiceID AutoNumber, SentToID Long, PropertyID Long, Regarding Text, Amount Double, AmountTax Double,
  InvoiceType Text(14), Currency Long, DocumentLocation Text, PaymentTermsDays Long, PayByCash YesNo,
  PayByCheque YesNo, PayByCCard YesNo, SentDate Date, InvoiceDate Date, Reminder1SentDate Date,
  Reminder2SentDate Date, PaymentReceivedDate Date, CourtActionLetterDate Date, DebtWrittenOffDate Date, Notes Text
)";

} // namespace qm::test
